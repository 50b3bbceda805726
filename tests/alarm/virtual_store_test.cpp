// The user's virtual copy of alarm.ini, which the one-copy claim keys on.
#include "virtual_store.h"

#include <gtest/gtest.h>

namespace wakely {
namespace {

// Each case gives a path, the user's local folder and the expected copy. The drive letter is
// dropped and the rest goes under local\VirtualStore, with no doubled backslash when local ends in
// one. A share path, a bare name or an empty local folder gives no copy.
TEST(VirtualStore, TheCopyLiesUnderTheUsersLocalFolder) {
    const struct {
        const char *path, *local, *copy;
    } cases[] = {
        {"C:\\Windows\\alarm.ini", "C:\\Users\\me\\AppData\\Local",
         "C:\\Users\\me\\AppData\\Local\\VirtualStore\\Windows\\alarm.ini"},
        {"d:\\WINNT\\alarm.ini", "C:\\Users\\me\\AppData\\Local\\",
         "C:\\Users\\me\\AppData\\Local\\VirtualStore\\WINNT\\alarm.ini"},
        {"\\\\server\\share\\alarm.ini", "C:\\Users\\me\\AppData\\Local", ""},
        {"alarm.ini", "C:\\Users\\me\\AppData\\Local", ""},
        {"C:\\Windows\\alarm.ini", "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VirtualStoreName(c.path, c.local), c.copy) << c.path;
}

} // namespace
} // namespace wakely
