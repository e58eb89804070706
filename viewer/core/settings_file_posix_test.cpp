// The settings file on POSIX file systems: permission bits and symbolic links.
#include <gtest/gtest.h>

#include <filesystem>

#include "viewer/core/core_test_support.h"
#include "viewer/core/settings_file.h"

namespace orvex::viewer::core {
namespace {

TEST(SettingsFile, AWriteKeepsTheFilePermissions) {
  testutil::ScratchDir dir("settings_mode");
  const std::string path = dir / "orvexv.ini";
  testutil::WriteFile(path, "");
  namespace fs = std::filesystem;
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
  TSettingsFile(path).WriteInteger("General", "Left", 191);
  EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(testutil::ReadFile(path), "[General]\r\nLeft=191\r\n");
}

TEST(SettingsFile, AWriteGoesThroughSymbolicLinksToTheirTarget) {
  namespace fs = std::filesystem;
  testutil::ScratchDir dir("settings_link");
  testutil::WriteFile(dir / "real/orvexv.ini", "[General]\r\nTop=1\r\n");
  // A relative link is read from its own folder.
  fs::create_symlink("real/orvexv.ini", dir / "middle.ini");
  fs::create_symlink(dir / "middle.ini", dir / "orvexv.ini");
  TSettingsFile settings(dir / "orvexv.ini");
  settings.WriteInteger("General", "Top", 2);
  settings.WriteInteger("General", "Left", 3);
  EXPECT_TRUE(fs::is_symlink(dir / "orvexv.ini"));
  EXPECT_TRUE(fs::is_symlink(dir / "middle.ini"));
  EXPECT_EQ(testutil::ReadFile(dir / "real/orvexv.ini"), "[General]\r\nTop=2\r\nLeft=3\r\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir / "real"), {}), 1);

  // A link whose target is not there yet creates the target.
  fs::create_symlink("real/new.ini", dir / "new.ini");
  TSettingsFile(dir / "new.ini").WriteBool("Watches", "ort", true);
  EXPECT_TRUE(fs::is_symlink(dir / "new.ini"));
  EXPECT_EQ(testutil::ReadFile(dir / "real/new.ini"), "[Watches]\r\nort=1\r\n");

  // A loop of links refuses the write.
  fs::create_symlink("loop2.ini", dir / "loop1.ini");
  fs::create_symlink("loop1.ini", dir / "loop2.ini");
  EXPECT_THROW(TSettingsFile(dir / "loop1.ini").WriteBool("Watches", "ort", true),
               TSettingsWriteError);
  EXPECT_TRUE(fs::is_symlink(dir / "loop1.ini"));
}

}  // namespace
}  // namespace orvex::viewer::core
