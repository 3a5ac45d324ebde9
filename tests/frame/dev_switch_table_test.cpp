// The table of docs/SWITCHES.md lists exactly the TAVRO_ switches the game and
// the platform read.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kRoot = fs::path(VL_TEST_SOURCE_DIR).parent_path();
const fs::path kTableFile = "docs/SWITCHES.md";
const char kTableHeading[] = "# Developer switches";

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Each switch read with getenv("TAVRO_...") under port/ and src/, with the
// first file that reads it.
std::map<std::string, std::string> SwitchesRead() {
    static const std::regex kRead(R"re(getenv\("(TAVRO_[A-Z0-9_]+)"\))re");
    std::map<std::string, std::string> read;
    for (const char* folder : {"port", "src"}) {
        for (const auto& entry : fs::recursive_directory_iterator(kRoot / folder)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h" && ext != ".c")) continue;
            const std::string text = ReadFile(entry.path());
            for (std::sregex_iterator m(text.begin(), text.end(), kRead), end; m != end; ++m)
                read.emplace((*m)[1].str(), fs::relative(entry.path(), kRoot).string());
        }
    }
    return read;
}

// The names of the rows of the switch table, each counted,
// and the line numbers of rows past the table's end (a blank line or text
// inside the table cuts it: Markdown shows the rest as loose text).
struct Table {
    std::map<std::string, int> rows;
    std::vector<int> strayRows;
};

Table TableRows() {
    static const std::regex kRow(R"re(^\| `(TAVRO_[A-Z0-9_]+)` \|)re");
    Table t;
    std::istringstream in(ReadFile(kRoot / kTableFile));
    bool inSection = false;
    int state = 0;  // 0 before the table, 1 in it, 2 after it
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        number++;
        if (line.rfind("#", 0) == 0) {
            inSection = line == kTableHeading;
            state = 0;
        }
        if (!inSection) continue;
        const bool tableLine = line.rfind("|", 0) == 0;
        if (tableLine && state == 0) state = 1;
        if (!tableLine && state == 1) state = 2;
        std::smatch m;
        if (!std::regex_search(line, m, kRow)) continue;
        t.rows[m[1].str()]++;
        if (state == 2) t.strayRows.push_back(number);
    }
    return t;
}

TEST(DevSwitchTable, ListsEverySwitchTheProgramReadsAndNoOther) {
    const std::map<std::string, std::string> read = SwitchesRead();
    const Table table = TableRows();
    const std::map<std::string, int>& rows = table.rows;
    ASSERT_FALSE(read.empty()) << "no switch found under " << kRoot;
    ASSERT_FALSE(rows.empty()) << "no \"" << kTableHeading << "\" table in " << kTableFile.string();
    for (const auto& [name, file] : read)
        EXPECT_TRUE(rows.count(name)) << name << " (read in " << file << ") has no row in the switch table of "
                                      << kTableFile.string();
    for (const auto& [name, count] : rows) {
        EXPECT_TRUE(read.count(name)) << name << " has a row in the switch table but nothing reads it";
        EXPECT_EQ(count, 1) << name << " has " << count << " rows";
    }
    for (int line : table.strayRows)
        ADD_FAILURE() << kTableFile.string() << ":" << line
                      << ": a switch row after the table's end (a blank line or text cuts it)";
}

}  // namespace
