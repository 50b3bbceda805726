/*
 * Compiles an input picture into a nondeterministic automaton and checks typed text by tracking
 * the set of nodes it can be in. Parsing is recursive descent: ParseAlternatives splits on commas,
 * ParseSequence chains elements, and each builds a Fragment whose open Holes are patched once the
 * next piece is known. The constructor closes the whole with an Accept node. Check then steps the
 * state set once per character, using Closure to pass through Split and Empty nodes.
 */
#include "input_picture.h"

#include "ascii_case.h"

#include <algorithm>
#include <cctype>

namespace tempra {

namespace {

bool IsDigit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

} // namespace

// The picture becomes a small automaton (one node per picture element, split
// nodes for optional parts and alternatives); a text is run through all its
// paths at once.
InputPicture::InputPicture(std::string_view picture) {
    size_t pos = 0;
    Fragment whole;
    // Leftover text, such as a stray ']' that ends the top-level parse early, also fails; start_
    // stays -1, so Parsed() is false and Check returns Error.
    if (!ParseAlternatives(picture, pos, whole) || pos != picture.size()) {
        nodes_.clear();
        return;
    }
    Patch(whole.outs, Add(Node::Accept));
    start_ = whole.start;
}

int InputPicture::Add(Node::Kind kind, char ch) {
    // Both links start at -1 and stay unset until Patch fills them.
    nodes_.push_back(Node{kind, ch, -1, -1});
    return static_cast<int>(nodes_.size()) - 1;
}

void InputPicture::Patch(const std::vector<Hole>& holes, int target) {
    // Each hole names a node and which of its two links to fill.
    for (const Hole& h : holes)
        (h.alt ? nodes_[h.node].alt : nodes_[h.node].next) = target;
}

bool InputPicture::ParseAlternatives(std::string_view p, size_t& pos, Fragment& out) {
    if (!ParseSequence(p, pos, out))
        return false;
    while (pos < p.size() && p[pos] == ',') {
        ++pos;
        Fragment other;
        if (!ParseSequence(p, pos, other))
            return false;
        // The Split's next leads to everything parsed so far and its alt to the new alternative,
        // so "a,b,c" nests as Split(Split(a,b),c); the outs of every alternative join the result's
        // outs.
        const int split = Add(Node::Split);
        nodes_[split].next = out.start;
        nodes_[split].alt = other.start;
        out.start = split;
        out.outs.insert(out.outs.end(), other.outs.begin(), other.outs.end());
    }
    return true;
}

bool InputPicture::ParseSequence(std::string_view p, size_t& pos, Fragment& out) {
    out.start = -1;
    out.outs.clear();
    // Each element's start fills the previous element's holes, so the sequence's outs are always
    // those of its last element.
    auto append = [&](Fragment item) {
        if (out.start < 0)
            out.start = item.start;
        else
            Patch(out.outs, item.start);
        out.outs = std::move(item.outs);
    };
    while (pos < p.size() && p[pos] != ',' && p[pos] != ']' && p[pos] != '}') {
        const char c = p[pos++];
        Fragment item;
        if (c == '[' || c == '{') {
            if (!ParseAlternatives(p, pos, item))
                return false;
            if (pos >= p.size() || p[pos] != (c == '[' ? ']' : '}'))
                return false;
            ++pos;
            if (c == '[') {
                // The Split either enters the optional part through next or skips it through its
                // alt hole, which joins the part's outs.
                const int split = Add(Node::Split);
                nodes_[split].next = item.start;
                item.start = split;
                item.outs.push_back(Hole{split, true});
            }
        } else if (c == '#') {
            item.start = Add(Node::Digit);
            item.outs = {Hole{item.start, false}};
        } else {
            // ';' takes the next character as a literal; a lone ';' at the picture's end stays a
            // literal ';', because p[pos-1] is then the ';' itself.
            if (c == ';' && pos < p.size())
                ++pos;
            item.start = Add(Node::Literal, c == ';' ? p[pos - 1] : c);
            item.outs = {Hole{item.start, false}};
        }
        append(std::move(item));
    }
    if (out.start < 0) { // an empty part matches the empty text
        out.start = Add(Node::Empty);
        out.outs = {Hole{out.start, false}};
    }
    return true;
}

std::vector<int> InputPicture::Closure(const std::vector<int>& states) const {
    std::vector<int> result;
    std::vector<int> work(states);
    std::vector<bool> seen(nodes_.size(), false);
    while (!work.empty()) {
        const int s = work.back();
        work.pop_back();
        // The seen flags keep a node reached by two paths from being listed twice; -1 links are
        // skipped.
        if (s < 0 || seen[static_cast<size_t>(s)])
            continue;
        seen[static_cast<size_t>(s)] = true;
        const Node& n = nodes_[static_cast<size_t>(s)];
        if (n.kind == Node::Split) {
            work.push_back(n.alt);
            work.push_back(n.next);
        } else if (n.kind == Node::Empty) {
            work.push_back(n.next);
        } else {
            // Only Digit, Literal and Accept nodes are kept, since they are the ones that consume
            // a character or end the text.
            result.push_back(s);
        }
    }
    return result;
}

PictureMatch InputPicture::Check(std::string& text, bool autoFill) const {
    if (start_ < 0)
        return PictureMatch::Error;
    std::vector<int> states = Closure({start_});
    auto accepts = [&] {
        return std::any_of(states.begin(), states.end(), [&](int s) {
            return nodes_[static_cast<size_t>(s)].kind == Node::Accept;
        });
    };
    for (char& c : text) {
        std::vector<int> next;
        const char* literal = nullptr;
        for (int s : states) {
            const Node& n = nodes_[static_cast<size_t>(s)];
            // When several literal nodes match, the last one's character is kept for the case
            // rewrite.
            if (n.kind == Node::Digit && IsDigit(c)) {
                next.push_back(n.next);
            } else if (n.kind == Node::Literal && suite::AsciiLower(n.ch) == suite::AsciiLower(c)) {
                next.push_back(n.next);
                literal = &n.ch;
            }
        }
        if (next.empty())
            return PictureMatch::Error;
        // The typed character takes the picture's case, so 'P' typed for the literal 'p' of "pm"
        // becomes 'p'.
        if (literal)
            c = *literal;
        states = Closure(next);
    }
    // A literal that must come next is filled in, as long as there is one.
    while (autoFill && !accepts()) {
        const Node& first = nodes_[static_cast<size_t>(states.front())];
        // Filling happens only when every live node is the same literal. In "#[#]:##", after "9"
        // the states are a Digit and ':', so nothing is filled; after "12" only ':' remains, and
        // it is appended.
        const bool forced =
            first.kind == Node::Literal && std::all_of(states.begin(), states.end(), [&](int s) {
                const Node& n = nodes_[static_cast<size_t>(s)];
                return n.kind == Node::Literal &&
                       suite::AsciiLower(n.ch) == suite::AsciiLower(first.ch);
            });
        if (!forced)
            break;
        text.push_back(first.ch);
        std::vector<int> next;
        for (int s : states)
            next.push_back(nodes_[static_cast<size_t>(s)].next);
        states = Closure(next);
    }
    return accepts() ? PictureMatch::Complete : PictureMatch::Incomplete;
}

} // namespace tempra
