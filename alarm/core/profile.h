#pragma once
// The settings file as a profile: sections of "key=value" lines, looked up
// by section and key without regard to case.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace wakely {

// Where alarm.ini is read and written. The program keeps the file itself;
// tests and tools use the same rules over text in memory.
class ProfileStore {
  public:
    virtual ~ProfileStore() = default;

    // The value of a key, at most maxChars characters; `def` when the section
    // or the key is missing.
    virtual std::string Get(std::string_view section, std::string_view key, std::string_view def,
                            std::size_t maxChars) const = 0;
    // Every key name of a section, in file order (for finding the alarms).
    virtual std::vector<std::string> Keys(std::string_view section) const = 0;
    // The lines of a section, verbatim, within maxBytes counted as NUL-ended
    // strings with a final NUL (the longest fitting prefix; a line cut short).
    virtual std::vector<std::string> SectionLines(std::string_view section,
                                                  std::size_t maxBytes) const = 0;

    // Changes report false when they could not be stored.
    virtual bool Set(std::string_view section, std::string_view key, std::string_view value) = 0;
    virtual bool Remove(std::string_view section, std::string_view key) = 0;
    virtual bool ReplaceSection(std::string_view section,
                                const std::vector<std::string>& lines) = 0;
    virtual bool RemoveSection(std::string_view section) = 0;

    // A group of changes that may be stored as one (a file written once).
    virtual void BeginBatch() {}
    virtual bool EndBatch() { return true; }
    // One change made of several, which a store that must read the file
    // again before it writes (another program wrote it meanwhile) makes again,
    // as a whole, on what it read. False when it could not be stored.
    virtual bool Change(const std::function<void(ProfileStore&)>& change) {
        change(*this);
        return true;
    }
};

// A profile held as the lines of its file. Reading follows the platform's
// profile rules: lines are trimmed of blanks; "[name]" starts a section;
// "key=value" has both sides trimmed and a value in matching quotes loses
// them; the first section and the first key of a name count. Changes touch
// only the lines they concern, so comments and unknown keys stay. A value
// that would not read back as itself (blanks at an end, quotes) is written
// inside quotes.
class IniProfile : public ProfileStore {
  public:
    IniProfile() = default;
    explicit IniProfile(std::string_view text) { Parse(text); }

    void Parse(std::string_view text);
    // The file's text, lines ended by CR LF.
    std::string Text() const;
    bool Empty() const { return sections_.empty(); }

    std::string Get(std::string_view section, std::string_view key, std::string_view def,
                    std::size_t maxChars) const override;
    std::vector<std::string> Keys(std::string_view section) const override;
    std::vector<std::string> SectionLines(std::string_view section,
                                          std::size_t maxBytes) const override;
    bool Set(std::string_view section, std::string_view key, std::string_view value) override;
    bool Remove(std::string_view section, std::string_view key) override;
    bool ReplaceSection(std::string_view section, const std::vector<std::string>& lines) override;
    bool RemoveSection(std::string_view section) override;

  private:
    struct Section {
        bool hasHeader = false; // the lines before the first header have none
        std::string header;     // the header line as it stands
        std::vector<std::string> lines;
        // Lower-case key -> index of its first line, built when first needed.
        mutable std::unordered_map<std::string, std::size_t> keys;
        mutable bool indexed = false;
    };
    Section* FindSection(std::string_view section);
    const Section* FindSection(std::string_view section) const;
    const std::string* FindKey(const Section& s, std::string_view key, std::size_t* at) const;
    Section& AppendSection(std::string_view section);
    static std::size_t ContentEnd(const Section& s);

    std::vector<Section> sections_;
    bool utf8Mark_ = false; // the text began with a UTF-8 mark, written back
    // Lower-case name -> index of the first section of that name.
    mutable std::unordered_map<std::string, std::size_t> names_;
    mutable bool named_ = false;
};

// A subject line written into a section so that it reads back as itself: a
// line that would read as a header, a comment or a blank line, or that
// begins with "=", is written after an "=".
std::string EscapeSectionLine(std::string_view line);
std::string UnescapeSectionLine(std::string_view line);

} // namespace wakely
