/*
 * Holds the loader's list of definition fields against two outside views of it: the tables in the
 * modding guide, and reads made through zb::DefinitionFields. The guide is parsed as plain text
 * into "TABLE.NAME" strings, so it can be compared as a set with zb::definitionFieldNames() in
 * both directions. A read of an unlisted name has to end the process, so those checks run as death
 * tests.
 */
#include "zb/renderer/definitionfields.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

#include "zbtest/logcapture.h"
#include "zbtest/scriptroot.h"
#include "zbtest/testlog.h"

namespace {

// The backticked names in the first cell of each row of every table headed "field of `TABLE`",
// as "TABLE.NAME".
std::set<std::string> fieldsNamedInGuide(const std::string& file) {
    std::ifstream in(file);
    std::set<std::string> fields;
    std::string table;
    for (std::string line; std::getline(in, line);) {
        const std::string header = "| field of `";
        if (line.compare(0, header.size(), header) == 0) {
            table = line.substr(header.size(), line.find('`', header.size()) - header.size());
            continue;
        }
        // An empty line or one without a leading pipe ends the table, so rows of other tables
        // after it are ignored until the next matching header.
        if (line.empty() || line[0] != '|') table.clear();
        if (table.empty()) continue;
        // Under the header for `sprite`, a first cell holding `dx` and `dy` gives "sprite.dx" and
        // "sprite.dy"; the dashed separator row has no backticks and adds nothing.
        std::string cell = line.substr(1, line.find('|', 1) - 1);
        for (auto open = cell.find('`'); open != std::string::npos; open = cell.find('`', open + 1)) {
            auto close = cell.find('`', open + 1);
            fields.insert(table + "." + cell.substr(open + 1, close - open - 1));
            // Resuming from the closing backtick keeps it from being taken as the opening of the
            // next name.
            open = close;
        }
    }
    return fields;
}

TEST(DefinitionFields, TheModdingGuideNamesExactlyTheFieldsTheLoaderReads) {
    std::set<std::string> guide = fieldsNamedInGuide(ZB_MODDING_GUIDE);
    ASSERT_FALSE(guide.empty()) << "no field tables in " << ZB_MODDING_GUIDE;
    const auto& names = zb::definitionFieldNames();
    std::set<std::string> loader(names.begin(), names.end());
    for (const std::string& field : loader)
        EXPECT_TRUE(guide.count(field)) << field << " is not in the guide";
    for (const std::string& field : guide)
        EXPECT_TRUE(loader.count(field)) << field << " is not read by the loader";
}

TEST(DefinitionFields, ListedFieldsAreKnownByKindAndLabel) {
    const struct {
        const char* kind;
        const char* label;
        bool listed;
    } rows[] = {
        {"sprite", "width", true},
        {"sprite", "frames.dx", true},
        {"sprite", "frame.dx", false},
        {"sprite", "framestrip.p3y", true},
        {"sprite", "framestrip.p4x", false},
        {"sprite_template", "components.legs", true},
        {"sprite_template", "components.tail", false},
        {"sprite_map", "width", false},
        {"sprite", "colour", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.kind) + "." + row.label);
        EXPECT_EQ(zb::isDefinitionField(row.kind, row.label), row.listed);
    }
}

// Reading a field that is not in the list is the loader's own mistake and stops it at once,
// present or not in the table.
TEST(DefinitionFieldsDeath, TheLoaderReadsNoFieldOutsideTheList) {
    zbtest::ScriptRoot root;
    auto specs = root.boot("");
    luabind::object table = luabind::newtable(specs->getLuaState());
    table["colour"] = 3;
    const zb::DefinitionFields def{"sprite", "s"};
    const std::string fatal = "the definition loader reads \"sprite.colour\", which is not in its field list";
    // The block runs in a child process. Its log goes to stderr because that is the stream
    // EXPECT_EXIT matches against the expected line.
    EXPECT_EXIT(
        {
            zbtest::logToStderr();
            def.integer(table, "colour", 0);
        },
        ::testing::ExitedWithCode(1), zbtest::fatalLine(fatal));
    // Here the key "shiny" is absent from the table and the message names "colour", so the last
    // argument is the name looked up in the list.
    EXPECT_EXIT(
        {
            zbtest::logToStderr();
            def.boolean(table, "shiny", false, "colour");
        },
        ::testing::ExitedWithCode(1), zbtest::fatalLine(fatal));
}

}  // namespace
