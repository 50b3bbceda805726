// The options window's rules and where the settings are kept.
#include "options_rules.h"
#include "settings_store.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>

using namespace calico;

namespace {

// Letters map by position: Y for shift, L/S/U for the date, Y for auto-insert, W/T/G for the
// background. "NxYq" shows an unknown date letter choosing Long and an unknown background choosing
// Gray.
TEST(OptionsRules, ControlsFromSettings) {
    struct Case {
        const char* settings;
        bool shift, autoInsert;
        Background background;
        DateChoice date;
    } cases[] = {
        {"NLYW", false, true, Background::White, DateChoice::Long},
        {"YSNT", true, false, Background::Transparent, DateChoice::Short},
        {"NUYG", false, true, Background::Gray, DateChoice::User},
        {"NxYq", false, true, Background::Gray, DateChoice::Long}, // odd letters
    };
    for (const Case& c : cases) {
        // The stored user format is passed in and must come through unchanged as userText in every
        // case.
        OptionsChoice choice = ChoiceFromSettings(Settings(c.settings), "dd");
        EXPECT_EQ(choice.shiftAtStartup, c.shift) << c.settings;
        EXPECT_EQ(choice.autoInsert, c.autoInsert) << c.settings;
        EXPECT_EQ(choice.background, c.background) << c.settings;
        EXPECT_EQ(choice.date, c.date) << c.settings;
        EXPECT_EQ(choice.userText, "dd");
    }
}

TEST(OptionsRules, OkBuildsTheSettingsString) {
    OptionsChoice choice;
    choice.shiftAtStartup = true;
    choice.autoInsert = false;
    choice.background = Background::Transparent;
    choice.date = DateChoice::Short;
    choice.userText = "ignored unless User";
    // From NLYW the choice gives Y, S, N, T, hence "YSNT". The user text is only taken for the
    // User date, so the format is kept and nothing is flagged for writing. The background letter W
    // becoming T counts as a style change.
    OptionsResult r = ApplyOptions(Settings("NLYW"), "dddd D", choice);
    EXPECT_EQ(r.settings.Text(), "YSNT");
    EXPECT_EQ(r.userFormat, "dddd D");
    EXPECT_FALSE(r.writeUserFormat);
    EXPECT_TRUE(r.styleChanged);

    choice = ChoiceFromSettings(Settings("NLYG"), "old");
    choice.date = DateChoice::User;
    choice.userText = std::string(40, 'D');
    // With User chosen, the 40-letter text is cut to 34 and flagged for writing. Only the date
    // letter changes (L to U), so the unchanged G is no style change.
    r = ApplyOptions(Settings("NLYG"), "old", choice);
    EXPECT_EQ(r.settings.Text(), "NUYG");
    EXPECT_EQ(r.userFormat, std::string(34, 'D'));
    EXPECT_TRUE(r.writeUserFormat);
    EXPECT_FALSE(r.styleChanged);

    // An odd stored style shows as Gray; OK makes it a real G (and redraws).
    r = ApplyOptions(Settings("NLYq"), "old", ChoiceFromSettings(Settings("NLYq"), "old"));
    EXPECT_EQ(r.settings.Text(), "NLYG");
    EXPECT_TRUE(r.styleChanged);
}

// An in-memory registry; the machine root can be made to refuse changes the
// way it does for a standard user.
class FakeStore : public KeyStore {
  public:
    // Set to false, every new key or value write under Root::Machine fails, as for a standard
    // user.
    bool machineWritable = true;
    bool userWritable = true;
    std::set<std::pair<Root, std::string>> keys;
    // Values are keyed by root and name only, ignoring the key path, so each root holds a single
    // set of values.
    std::map<std::pair<Root, std::string>, std::string> values; // (root, name) -> bytes

    bool Writable(Root r) const { return r == Root::Machine ? machineWritable : userWritable; }
    bool KeyExists(Root r, const std::string& path) override { return keys.count({r, path}); }
    // An existing key counts as created even on a read-only root, so reaching an administrator's
    // key succeeds; only a new key needs a writable root.
    bool CreateKey(Root r, const std::string& path) override {
        if (keys.count({r, path}))
            return true;
        if (!Writable(r))
            return false;
        keys.insert({r, path});
        return true;
    }
    // Fails when the value is absent or longer than max, as a too-small buffer would, and leaves
    // bytes untouched then.
    bool ReadValue(Root r, const std::string&, const std::string& name, std::size_t max,
                   std::string& bytes) override {
        auto it = values.find({r, name});
        if (it == values.end() || it->second.size() > max)
            return false;
        bytes = it->second;
        return true;
    }
    bool WriteValue(Root r, const std::string& path, const std::string& name,
                    const std::string& text) override {
        if (!keys.count({r, path}) || !Writable(r))
            return false;
        // Stores the text with a terminating NUL, which is why expected values count one byte more
        // than their text: "NLYW" is 5 bytes.
        values[{r, name}] = text + '\0';
        return true;
    }
    std::string Value(Root r, const std::string& name) {
        auto it = values.find({r, name});
        return it == values.end() ? "<none>" : it->second;
    }
};

// On an empty store, LoadOptions creates the machine key and writes the three defaults there; the
// user root is never touched.
TEST(SettingsStore, FirstStartCreatesTheMachineKeyWithDefaults) {
    FakeStore store;
    StoredOptions o = LoadOptions(store);
    EXPECT_TRUE(o.haveKey);
    EXPECT_EQ(o.root, Root::Machine);
    EXPECT_EQ(store.Value(Root::Machine, "Settings"), std::string("NLYW", 5));
    EXPECT_EQ(store.Value(Root::Machine, "Date Format"), std::string("dddd D MMMM, yyyy", 18));
    EXPECT_EQ(store.Value(Root::Machine, "Hotkey"), std::string("Y", 2));
    EXPECT_TRUE(o.hotkey);
    EXPECT_FALSE(store.KeyExists(Root::User, kCalicoKey));
}

TEST(SettingsStore, StandardUserKeepsOptionsUnderTheUserRoot) {
    FakeStore store;
    // The machine root refuses changes, so the first start creates the key under the user root
    // instead.
    store.machineWritable = false;
    StoredOptions o = LoadOptions(store);
    EXPECT_EQ(o.root, Root::User);
    EXPECT_EQ(store.Value(Root::User, "Settings"), std::string("NLYW", 5));

    // Options OK: written where they were read, and read back at the next start.
    o.settings = Settings("YUNT");
    o.userFormat = "D MMM";
    // True asks for the user format to be written too; the next load reads both back from the user
    // root.
    EXPECT_TRUE(SaveOptions(store, o, true));
    StoredOptions again = LoadOptions(store);
    EXPECT_EQ(again.settings.Text(), "YUNT");
    EXPECT_EQ(again.userFormat, "D MMM");
    EXPECT_EQ(again.root, Root::User);
}

TEST(SettingsStore, ReadOnlyMachineKeyFallsBackToTheUserKeyOnSave) {
    // An administrator made the machine key; the user may read but not write it.
    FakeStore store;
    store.keys.insert({Root::Machine, kCalicoKey});
    // Three letters and a terminator: the missing fourth letter is filled with the default W,
    // giving NSYW.
    store.values[{Root::Machine, "Settings"}] = std::string("NSY\0", 4);
    store.values[{Root::Machine, "Date Format"}] = std::string("'Day' D\0", 8);
    store.machineWritable = false;
    StoredOptions o = LoadOptions(store);
    EXPECT_EQ(o.root, Root::Machine);
    EXPECT_EQ(o.settings.Text(), "NSYW");
    EXPECT_EQ(o.userFormat, "'Day' D");

    o.settings = Settings("NLNG");
    // The machine key is read-only, so the save moves o.root to User. It writes both Settings and
    // Date Format there even though the format flag is false. The machine bytes stay as stored,
    // and the next load takes the user key.
    EXPECT_TRUE(SaveOptions(store, o, false));
    EXPECT_EQ(o.root, Root::User);
    // The new user key holds both values, so nothing of the machine key is lost.
    EXPECT_EQ(store.Value(Root::User, "Settings"), std::string("NLNG", 5));
    EXPECT_EQ(store.Value(Root::User, "Date Format"), std::string("'Day' D", 8));
    EXPECT_EQ(store.Value(Root::Machine, "Settings"), std::string("NSY\0", 4));
    EXPECT_EQ(LoadOptions(store).settings.Text(), "NLNG");
}

TEST(SettingsStore, WritableMachineKeyGetsTheUserFormatOnlyWhenAsked) {
    FakeStore store;
    StoredOptions o = LoadOptions(store);
    o.settings = Settings("NSYW");
    o.userFormat = "changed in memory";
    // False on a writable machine key writes only Settings. The in-memory format change is not
    // stored, and no user key is made.
    EXPECT_TRUE(SaveOptions(store, o, false));
    EXPECT_EQ(o.root, Root::Machine);
    EXPECT_EQ(store.Value(Root::Machine, "Settings"), std::string("NSYW", 5));
    EXPECT_EQ(store.Value(Root::Machine, "Date Format"), std::string("dddd D MMMM, yyyy", 18));
    EXPECT_FALSE(store.KeyExists(Root::User, kCalicoKey));
}

TEST(SettingsStore, HotkeyValueBesideTheOthers) {
    // A key made by a copy that knew no hotkey: on, and nothing else changes.
    FakeStore store;
    store.keys.insert({Root::Machine, kCalicoKey});
    // No Hotkey value is stored, and loading treats the hotkey as on.
    store.values[{Root::Machine, "Settings"}] = std::string("NUYG", 5);
    store.values[{Root::Machine, "Date Format"}] = std::string("D MMM", 6);
    StoredOptions o = LoadOptions(store);
    EXPECT_TRUE(o.hotkey);
    EXPECT_EQ(o.settings.Text(), "NUYG");

    o.hotkey = false;
    // Only the Hotkey value is written; Settings and Date Format keep their exact bytes.
    EXPECT_TRUE(SaveHotkey(store, o));
    EXPECT_EQ(store.Value(Root::Machine, "Hotkey"), std::string("N", 2));
    EXPECT_EQ(store.Value(Root::Machine, "Settings"), std::string("NUYG", 5));
    EXPECT_EQ(store.Value(Root::Machine, "Date Format"), std::string("D MMM", 6));
    EXPECT_FALSE(LoadOptions(store).hotkey);

    // Only an N is off.
    for (const std::string& stored :
         {std::string("Y", 2), std::string("n", 2), std::string("", 1)}) {
        // Only an upper-case N counts as off. "Y", a lower-case "n" and an empty value all load as
        // on, and an N without a terminator is read as off too.
        store.values[{Root::Machine, "Hotkey"}] = stored;
        EXPECT_TRUE(LoadOptions(store).hotkey) << stored;
    }
    store.values[{Root::Machine, "Hotkey"}] = std::string("N", 1); // no terminator stored
    EXPECT_FALSE(LoadOptions(store).hotkey);

    // A machine key the user may not write: the user's key gets every value.
    store.machineWritable = false;
    o = LoadOptions(store);
    o.hotkey = true;
    // As with the options, a read-only machine key sends the save to the user root, which gets
    // Settings and Date Format along with Hotkey.
    EXPECT_TRUE(SaveHotkey(store, o));
    EXPECT_EQ(o.root, Root::User);
    EXPECT_EQ(store.Value(Root::User, "Hotkey"), std::string("Y", 2));
    EXPECT_EQ(store.Value(Root::User, "Settings"), std::string("NUYG", 5));
    EXPECT_EQ(store.Value(Root::User, "Date Format"), std::string("D MMM", 6));
}

TEST(SettingsStore, BadValuesKeepDefaultsAndNoRegistryAtAllKeepsThemInMemory) {
    FakeStore store;
    store.keys.insert({Root::User, kCalicoKey});
    store.values[{Root::User, "Settings"}] = "YYYYYYYY"; // too long for the buffer
    // Forty bytes exceed the format's limit, so this read fails as well and both values keep their
    // defaults.
    store.values[{Root::User, "Date Format"}] = std::string(40, 'd');
    StoredOptions o = LoadOptions(store);
    EXPECT_EQ(o.settings.Text(), "NLYW");
    EXPECT_EQ(o.userFormat, "dddd D MMMM, yyyy");

    FakeStore locked;
    // With neither root writable no key can be made. haveKey is false, the defaults live only in
    // memory, and SaveOptions fails without storing any value.
    locked.machineWritable = locked.userWritable = false;
    o = LoadOptions(locked);
    EXPECT_FALSE(o.haveKey);
    EXPECT_EQ(o.settings.Text(), "NLYW");
    EXPECT_FALSE(SaveOptions(locked, o, true));
    EXPECT_TRUE(locked.values.empty());
}

} // namespace
