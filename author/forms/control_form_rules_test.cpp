/*
 * Checks the rules on plain records, with no form or dialog: the entry text, the count up to the
 * first empty name, and initialisation over a fresh and over a fully used record. Both
 * initialisation cases take the same three-parameter sample control, from which their expected
 * marks and defaults follow.
 */
#include "forms/control_form_rules.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "path/path_codec.h"

namespace kx {
namespace {

// URL is the one parameter the catalogue marks as a file and autoStart the one whose default isn't
// empty, so a test can tell where a mark or a value came from.
CatalogueControl Player() {
    CatalogueControl control;
    EXPECT_TRUE(ParseClassId("{6BF52A52-394A-11D3-B153-00C04F79FAA6}", control.Clsid));
    control.Name = "Player";
    control.Width = 200;
    control.Height = 100;
    control.Parameters = {{"URL", "", true}, {"autoStart", "-1", false}, {"baseURL", "", false}};
    return control;
}

TEST(ControlFormRules, ParameterEntriesAndCount) {
    EXPECT_EQ(ParameterEntryText("volume", "50"), "volume = 50");
    EXPECT_EQ(ParameterEntryText("baseURL", ""), "baseURL = ");
    ControlRecord record;
    EXPECT_EQ(ParameterCount(record), 0);
    record.ParamNames[0] = "a";
    record.ParamNames[1] = "b";
    record.ParamNames[3] = "after a gap";  // the parameters end at the first empty name
    EXPECT_EQ(ParameterCount(record), 2);
    record.ParamNames.fill("x");
    EXPECT_EQ(ParameterCount(record), CONTROL_PARAM_COUNT);
}

TEST(ControlFormRules, InitialisationTakesTheParametersTheSizeAndTheClassId) {
    ControlRecord record;
    // These values differ from the control's 200 by 100 at 100 %, which shows the fields that are
    // overwritten and those that are kept.
    record.Size.SizeGiven = 1;
    record.Size.SizeUnit = 1;
    record.Size.WidthPx = 40;
    record.Size.WidthPercent = 20;
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "kx_control_rules_clip.txt";
    std::ofstream(file) << "x";
    // The author's values from the grid; an existing file counts as a source file.
    InitialiseControlRecord(record, Player(), {"", "0", PathText(file)});
    // The file may go only now: its existence is tested during the initialisation, and the marks
    // checked below are already stored.
    std::filesystem::remove(file);

    EXPECT_EQ(record.Created, 1);
    EXPECT_EQ(record.ClassId, Player().Clsid);
    EXPECT_EQ(record.NaturalWidth, 200);
    EXPECT_EQ(record.NaturalHeight, 100);
    EXPECT_EQ(record.Size.WidthPx, 200);
    EXPECT_EQ(record.Size.HeightPx, 100);
    EXPECT_EQ(record.Size.WidthPercent, 100);
    EXPECT_EQ(record.Size.HeightPercent, 100);
    EXPECT_EQ(record.Size.SizeGiven, 1);  // the author's choices of size stay
    EXPECT_EQ(record.Size.SizeUnit, 1);
    EXPECT_EQ(ParameterCount(record), 3);
    EXPECT_EQ(record.ParamNames[1], "autoStart");
    EXPECT_EQ(record.ParamValues[1], "0");
    // URL is marked by the catalogue despite its empty value, baseURL only because its value named
    // an existing file; autoStart has neither reason.
    EXPECT_EQ((std::vector<int>{record.ParamIsFile[0], record.ParamIsFile[1], record.ParamIsFile[2]}),
              (std::vector<int>{1, 0, 1}));
}

TEST(ControlFormRules, ANewInitialisationLeavesNoParameterOfTheLastOneBehind) {
    ControlRecord record;
    // With all slots filled, one that the initialisation skipped would show up as an old name,
    // value or mark.
    for (int i = 0; i < CONTROL_PARAM_COUNT; ++i) {
        record.ParamNames[static_cast<std::size_t>(i)] = "old" + std::to_string(i);
        record.ParamValues[static_cast<std::size_t>(i)] = "v";
        record.ParamIsFile[static_cast<std::size_t>(i)] = 1;
    }
    InitialiseControlRecord(record, Player(), {});  // closed with Cancel: the defaults
    EXPECT_EQ(ParameterCount(record), 3);
    EXPECT_EQ(record.ParamValues[1], "-1");
    for (std::size_t i = 3; i < static_cast<std::size_t>(CONTROL_PARAM_COUNT); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(record.ParamNames[i].empty());
        EXPECT_TRUE(record.ParamValues[i].empty());
        EXPECT_EQ(record.ParamIsFile[i], 0);
    }
}

}  // namespace
}  // namespace kx
