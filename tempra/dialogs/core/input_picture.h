#pragma once
// Input pictures: the patterns that the date and time edits hold their text to
// while it is typed.
//
//   #        a digit
//   [ ... ]  an optional part
//   { ... }  a group
//   a,b      alternatives (at the top, or inside [] or {})
//   ;c       the character c itself
//   other    that character, matched without regard to case
//
// So "#[#]/#[#]/##" is a date such as 7/4/96 or 12/31/01, and
// "#[#]:##[ ,:## ][{am,pm}]" a time such as 9:05, 9:05 pm or 9:05:00 pm.
#include <string>
#include <string_view>
#include <vector>

namespace tempra {

enum class PictureMatch {
    Complete,   // the text is a whole match (it may still go on)
    Incomplete, // the text is the beginning of a match
    Error,      // no match begins with the text
};

class InputPicture {
  public:
    // A picture that does not parse (an unclosed bracket) matches nothing.
    explicit InputPicture(std::string_view picture);

    bool Parsed() const { return start_ >= 0; }

    // How the text fits. A letter typed for a literal takes the literal's
    // case. With autoFill, literal characters that must come next (the text
    // cannot end here and nothing else may follow) are appended.
    PictureMatch Check(std::string& text, bool autoFill) const;

  private:
    struct Node {
        enum Kind { Digit, Literal, Split, Empty, Accept };
        Kind kind;
        char ch;
        int next;
        int alt;
    };
    struct Hole {
        int node;
        bool alt;
    };
    struct Fragment {
        int start;
        std::vector<Hole> outs;
    };

    int Add(Node::Kind kind, char ch = 0);
    void Patch(const std::vector<Hole>& holes, int target);
    bool ParseAlternatives(std::string_view p, size_t& pos, Fragment& out);
    bool ParseSequence(std::string_view p, size_t& pos, Fragment& out);
    // The nodes reachable from `states` without consuming a character.
    std::vector<int> Closure(const std::vector<int>& states) const;

    std::vector<Node> nodes_;
    int start_ = -1;
};

} // namespace tempra
