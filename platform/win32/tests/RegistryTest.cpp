// Numbers in the registry file, which is edited by hand too: one that does
// not read as a 32-bit number is a value that is not there, never an
// exception out of the query.
#include <gtest/gtest.h>

#include <cstdint>

#include "Win32Com.h"
#include "Win32Registry.h"

TEST(Registry, NumbersThatDoNotReadAreAbsent) {
  ydwin32::RegClear();
  ASSERT_TRUE(ydwin32::RegCreateKey("HKEY_CURRENT_USER", "Software\\Numbers"));
  struct Case {
    const char* stored;
    LSTATUS status;
    uint32_t number;
  } cases[] = {
      {"dword:7", ERROR_SUCCESS, 7},
      {"dword:4294967295", ERROR_SUCCESS, 4294967295u},
      {"dword:", ERROR_FILE_NOT_FOUND, 0},
      {"dword:12x", ERROR_FILE_NOT_FOUND, 0},
      {"dword:-1", ERROR_FILE_NOT_FOUND, 0},
      {"dword:4294967296", ERROR_FILE_NOT_FOUND, 0},
      {"dword:99999999999999999999999", ERROR_FILE_NOT_FOUND, 0},
  };
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, u"Software\\Numbers", 0, KEY_READ, &key), ERROR_SUCCESS);
  for (const Case& c : cases) {
    ASSERT_TRUE(ydwin32::RegSetValue("HKEY_CURRENT_USER", "Software\\Numbers", "n", c.stored));
    uint32_t number = 0, type = 0, size = sizeof number;
    EXPECT_EQ(RegQueryValueEx(key, u"n", nullptr, &type, reinterpret_cast<uint8_t*>(&number), &size), c.status)
        << c.stored;
    if (c.status == ERROR_SUCCESS) {
      EXPECT_EQ(type, REG_DWORD);
      EXPECT_EQ(number, c.number) << c.stored;
    }
  }
  RegCloseKey(key);
  ydwin32::RegClear();
}
