// Test helper of the saves into a folder: a material of sounds, saved by the menu command or in
// a batch.
#pragma once

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "document/doc_messages.h"
#include "publish/publish_test_support.h"
#include "publish/publish_texts.h"

namespace kx::testing {

/// A material of sounds, saved into the output folder as page.htm by the menu command (the
/// author agreeing to every question) or as a page of a batch.
struct SoundMaterial : PublishMaterial {
    /// Adds a sound whose file media/NAME holds bytes.
    ItemPosition AddSound(const std::string& name, const std::string& bytes) {
        const ItemPosition sound = Add(ITEM_SOUND, 2);
        SetSoundBytes(name, bytes);
        const std::string path = files.Text() + "media/" + name;
        EditSound(sound, [&](SoundRecord& s) { s.Path = path; });
        return sound;
    }
    void SetSoundBytes(const std::string& name, const std::string& bytes) { files.MakeFile("media/" + name, bytes); }

    /// Saves as pageName; the message the save ended with (the batch's error text, or the done
    /// message of a batch that reports none).
    std::string Save(bool batch, const std::string& pageName = "page.htm") {
        host.calls.clear();
        if (batch) {
            doc.m_nRunMode = 2;
            std::string error;
            const int result = doc.SaveAsWebPagesBatch(outFolder + pageName, pageName, "status", &error, false, false);
            doc.m_nRunMode = 0;
            return result == 0 && error.empty() ? MSG_WEB_SAVE_DONE : error;
        }
        Choose(pageName);
        Answer({AskAnswer::Yes});  // no SCORM functions: go on
        host.overwriteAnswers.assign(8, OverwriteAnswer::Yes);
        doc.OnSaveAsWebPage();
        const std::vector<std::string> messages = Messages();
        return messages.empty() ? std::string() : messages.back();
    }

    [[nodiscard]] struct stat Facts(const std::string& name) const {
        struct stat info {};
        EXPECT_EQ(::stat(NativePath(outFolder + name).c_str(), &info), 0) << name;
        return info;
    }
};

}  // namespace kx::testing
