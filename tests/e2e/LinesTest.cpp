// A new player's line road through the console, docs/examples/lines.txt from the pinned start:
// five empty rows, a line picked by hand, random lines until the slots are full, slots bought with
// tokens, the same line again, the VIP popups, and the two snapshots.
#include "tests/e2e/Programs.h"

#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace {

const char* const kSlots = "My Lines/LineSlots/LinesContainer/";
const char* const kRow = "Pick Numbers/PickedLine/";

}  // namespace

TEST(Lines, ANewPlayersLineRoad) {
    E2E::TempDir data;
    E2E::TempDir cwd;
    auto run = E2E::Run(E2E::Game({"--data", data.path(), "--script", E2E::Source("docs/examples/lines.txt")}), 240,
                        cwd.path());
    ASSERT_EQ(run.status, 0) << run.output;

    // The draw opens on five empty rows.
    std::string opened = E2E::ScreenAfter(run.output, "until \"DRAW CLOSES AT\"");
    for (int i = 1; i <= 5; ++i)
        EXPECT_NE(opened.find(std::string(kSlots) + "Line " + std::to_string(i) + "/Number1/Label  Text \"?\""),
                  std::string::npos)
            << i << "\n"
            << opened;
    EXPECT_EQ(opened.find(std::string(kSlots) + "Line 6"), std::string::npos) << opened;
    EXPECT_NE(opened.find("ADD A LINE"), std::string::npos);

    // The hand-picked line on the picker's row, the submit button there.
    std::string picked = E2E::ScreenAfter(run.output, "tap \"Bonus Paw\"");
    const char* cells[] = {"03", "17", "22", "40", "48"};
    for (int i = 0; i < 5; ++i)
        EXPECT_NE(
            picked.find(std::string(kRow) + "Number" + std::to_string(i + 1) + "/Label  Text \"" + cells[i] + "\""),
            std::string::npos)
            << cells[i] << "\n"
            << picked;
    EXPECT_NE(picked.find("SubmitButton  Image Button [tap]"), std::string::npos) << picked;

    // Out of slots after line 5; bought with tokens, the picker goes on with line 6.
    std::string out = E2E::ScreenAfter(run.output, "until \"OUT OF LINES!\" 5");
    EXPECT_NE(out.find("OutOfLinesTokensButton  Image Button [tap]"), std::string::npos) << out;
    std::string bought = E2E::ScreenAfter(run.output, "until \"5 EMPTY LINES REMAINING\" 5");
    EXPECT_NE(bought.find(std::string(kRow) + "Active/LineNumber  Text \"LINE 6\""), std::string::npos) << bought;
    EXPECT_NE(bought.find("TopBar/Tokens/Amount  Text \"80,000\""), std::string::npos) << bought;

    // The slots page: five lines, the first as picked, five empty rows.
    std::string slots = E2E::ScreenAfter(run.output, "until \"YOUR LINES\"");
    EXPECT_NE(slots.find(std::string(kSlots) + "Line 1/Number1/Label  Text \"03\""), std::string::npos) << slots;
    EXPECT_NE(slots.find(std::string(kSlots) + "Line 5/Active/LineNumber  Text \"LINE 5\""), std::string::npos)
        << slots;
    EXPECT_NE(slots.find(std::string(kSlots) + "Line 10"), std::string::npos) << slots;
    EXPECT_NE(slots.find("You've entered 5/50 lines"), std::string::npos) << slots;

    EXPECT_NE(run.output.find("addedLines = 5"), std::string::npos);
    EXPECT_TRUE(E2E::IsPng(cwd / "lines-picker.png"));
    EXPECT_TRUE(E2E::IsPng(cwd / "lines-slots.png"));

    // The backend holds the five lines (lines 3 and 5 were listed for interstitials and saved at
    // once: each `until` gave them 5 s) and the events of the road.
    const std::string store = data / "backend.db";
    EXPECT_EQ(E2E::StoreValue(store, "SELECT count(*) FROM lines"), "5");
    EXPECT_EQ(E2E::StoreValue(store, "SELECT count(*) FROM events WHERE name = 'Line_Submitted'"), "5");
    EXPECT_EQ(E2E::StoreValue(store, "SELECT count(*) FROM events WHERE name = 'Random_Line_Entered'"), "4");
    EXPECT_EQ(E2E::StoreValue(store, "SELECT count(*) FROM events WHERE name = 'More_Lines_Bought'"), "1");
}
