// A save into a team's shared folder as its authors work there, each an ordinary account of the
// team: what a republish keeps of the files it replaces.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "publish/sound_material_test_support.h"
#include "publish/team_accounts_test_support.h"

namespace kx::testing {
namespace {

namespace fs = std::filesystem;

/// The permissions of a new file under the umask 022 the saves run with.
constexpr mode_t USUAL_MODE = 0644;

/// A material of one sound saved into the team's folder.
struct TeamMaterial : SoundMaterial {
    explicit TeamMaterial(const TeamFolder& folder) {
        outFolder = folder.Text();
        AddSound("first.wav", "RIFF first");
    }
};

/// The author made the page and its sound private while drafting, readable by the team, or
/// writable by it, and gave them the author's own group: a republish, single or in a batch, keeps
/// the permissions and the group of each file it replaces (a batch, which asks nothing, puts a
/// changed sound beside the old one under a new name); a file of a new name takes the folder's
/// usual permissions and group.
TEST(WebPageSaveTeam, ARepublishKeepsThePermissionsAndGroupOfTheFilesItReplaces) {
    KX_TEAM_OR_SKIP(team);
    for (const mode_t mode : {mode_t{0600}, mode_t{0640}, mode_t{0664}}) {
        for (const bool batch : {false, true}) {
            SCOPED_TRACE(std::to_string(mode) + (batch ? " batch" : " single save"));
            const TeamFolder folder(team, 02775);
            RunAs(team.author, [&] {
                TeamMaterial m(folder);
                ASSERT_EQ(m.Save(false), MSG_WEB_SAVE_DONE);
                for (const char* name : {"page.htm", "first.wav"}) {
                    ASSERT_EQ(::chmod(folder.Path(name).c_str(), mode), 0);
                    ASSERT_EQ(::chown(folder.Path(name).c_str(), static_cast<uid_t>(-1), team.author.gid), 0);
                }
                m.SetSoundBytes("first.wav", "RIFF first, changed");
                m.AddSound("second.wav", "RIFF second");
                EXPECT_EQ(m.Save(batch), MSG_WEB_SAVE_DONE);
                if (!batch) {
                    EXPECT_EQ(m.ReadOut("first.wav"), "RIFF first, changed");
                }
            });
            std::vector<std::string> replaced{"page.htm"};
            if (!batch) replaced.push_back("first.wav");
            for (const std::string& name : replaced) {
                EXPECT_EQ(folder.Facts(name).st_mode & 07777, mode) << name;
                EXPECT_EQ(folder.Facts(name).st_gid, team.author.gid) << name;
            }
            EXPECT_EQ(folder.Facts("second.wav").st_mode & 07777, USUAL_MODE);
            EXPECT_EQ(folder.Facts("second.wav").st_gid, team.group);
        }
    }
}

}  // namespace
}  // namespace kx::testing
