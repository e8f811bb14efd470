// The game's folders are layered bottom up in the order game/CMakeLists.txt lists them: a folder
// includes and links only folders before it, each folder is one library, and the README shows the
// same order.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace game::test {
namespace {

namespace fs = std::filesystem;

const fs::path kGame = fs::path(FH_SOURCE_DIR) / "game";

// A file that cannot be opened gives an empty string and no error; callers notice it through what
// is then missing, such as a folder without a library.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The CMake text without its comments.
std::string WithoutComments(const std::string& text) {
    // Cuts from a # to the end of its line but keeps the line break, so words on neighbouring
    // lines do not run together.
    return std::regex_replace(text, std::regex("#[^\n]*"), "");
}

// Reads the layer order from the set(FH_GAME_LAYERS ...) call, lowest first. An empty result means
// the call was not found, which SetUp reports.
std::vector<std::string> Layers() {
    const std::string text = WithoutComments(ReadFile(kGame / "CMakeLists.txt"));
    std::smatch list;
    // Captures up to the first closing bracket, across line breaks, so the list may be written one
    // folder per line.
    if (!std::regex_search(text, list, std::regex(R"(set\(FH_GAME_LAYERS([^)]*)\))"))) return {};
    std::vector<std::string> layers;
    std::istringstream words(list[1].str());
    for (std::string word; words >> word;) layers.push_back(word);
    return layers;
}

struct Layer {
    std::string folder;
    std::vector<std::string> libraries;  // the fh_library names defined in the folder
    std::vector<std::string> links;      // every other game_* name its CMakeLists.txt names
};

// Collects a folder's library definitions first and then its other game_* names. The order
// matters, because the second search also finds the folder's own library and has to leave it out.
Layer ReadLayer(const std::string& folder) {
    Layer layer{folder};
    const std::string text = WithoutComments(ReadFile(kGame / folder / "CMakeLists.txt"));
    // Names consist of lower-case letters and underscores; a digit would end the match early.
    const std::regex library(R"(fh_library\(\s*(game_[a-z_]+))");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), library);
         it != std::sregex_iterator(); ++it)
        layer.libraries.push_back((*it)[1].str());
    const std::regex name(R"(\bgame_[a-z_]+\b)");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), name);
         it != std::sregex_iterator(); ++it)
        if (std::ranges::find(layer.libraries, it->str()) == layer.libraries.end())
            layer.links.push_back(it->str());
    return layer;
}

// The folder of a path below game/, as the layer list names it ("world/tables").
std::string FolderOf(const fs::path& relative) {
    // For "world/tables/X.hpp" this gives "world/tables", with forward slashes on every platform.
    // A file directly in game/ gives an empty name, which Rank answers with -1.
    return relative.parent_path().generic_string();
}

class LayerOrder : public ::testing::Test {
protected:
    // The assertion is fatal, and googletest skips the test body after a fatal failure in SetUp,
    // so the tests can count on a filled order.
    void SetUp() override {
        order = Layers();
        ASSERT_FALSE(order.empty()) << "no FH_GAME_LAYERS list in game/CMakeLists.txt";
        for (std::size_t i = 0; i < order.size(); ++i) rank[order[i]] = i;
    }
    // -1 for a folder that is not a layer.
    int Rank(const std::string& folder) const {
        // Uses find because operator[] would insert an unknown folder with rank 0, making it look
        // like the lowest layer.
        auto found = rank.find(folder);
        return found == rank.end() ? -1 : static_cast<int>(found->second);
    }

    std::vector<std::string> order;
    std::map<std::string, std::size_t> rank;
};

TEST_F(LayerOrder, EverySourceFolderIsOneLayerWithOneLibrary) {
    for (const auto& entry : fs::recursive_directory_iterator(kGame)) {
        const std::string extension = entry.path().extension().string();
        if (extension != ".cpp" && extension != ".hpp") continue;
        const std::string folder = FolderOf(fs::relative(entry.path(), kGame));
        EXPECT_GE(Rank(folder), 0) << "game/" << folder << " is not in FH_GAME_LAYERS";
    }
    for (const std::string& folder : order)
        EXPECT_EQ(ReadLayer(folder).libraries.size(), 1u) << "game/" << folder;
}

TEST_F(LayerOrder, IncludesPointOnlyDownwards) {
    // Takes only quoted includes that start with game/; engine and system headers are not judged.
    // The raw string needs its own delimiter because the pattern itself contains a bracket
    // followed by a quote.
    const std::regex include(R"re(#include "game/([^"]+)")re");
    for (const auto& entry : fs::recursive_directory_iterator(kGame)) {
        if (!entry.is_regular_file() || entry.path().filename() == "CMakeLists.txt") continue;
        const fs::path relative = fs::relative(entry.path(), kGame);
        const int own = Rank(FolderOf(relative));
        // Kept in a named variable because the regex iterator points into the string; a temporary
        // would be gone after the first step.
        const std::string text = ReadFile(entry.path());
        for (auto it = std::sregex_iterator(text.begin(), text.end(), include);
             it != std::sregex_iterator(); ++it) {
            const std::string target = FolderOf((*it)[1].str());
            const int theirs = Rank(target);
            // Needed beside the next check: an unknown folder has rank -1, which would pass as
            // lower than any layer.
            EXPECT_GE(theirs, 0) << "game/" << relative.generic_string() << " includes " << (*it)[0]
                                 << " from no layer";
            // Equal ranks are allowed, as files of one folder may include each other. A file of
            // rank 3 may include from 3 or 2 but not from 4.
            EXPECT_LE(theirs, own) << "game/" << relative.generic_string() << " includes "
                                   << (*it)[0] << " from the higher folder game/" << target;
        }
    }
}

TEST_F(LayerOrder, LibrariesLinkOnlyDownwards) {
    // All libraries are entered before any link is judged. Otherwise a link to a higher folder
    // would be reported as an unknown library and not as a wrong direction.
    std::map<std::string, int> folderOfLibrary;
    std::vector<Layer> layers;
    for (const std::string& folder : order) {
        layers.push_back(ReadLayer(folder));
        for (const std::string& library : layers.back().libraries)
            folderOfLibrary[library] = Rank(folder);
    }
    for (const Layer& layer : layers)
        for (const std::string& link : layer.links) {
            auto found = folderOfLibrary.find(link);
            // Fatal because the next check dereferences the iterator.
            ASSERT_NE(found, folderOfLibrary.end())
                << "game/" << layer.folder << " links the unknown library " << link;
            // Strictly lower, unlike for includes: a folder's own library is already left out of
            // its links.
            EXPECT_LT(found->second, Rank(layer.folder))
                << "game/" << layer.folder << " links " << link << " of game/"
                << order[found->second];
        }
}

TEST_F(LayerOrder, ReadmeListsTheSameOrder) {
    // The README's layout table names each game folder as `game/<folder>` in a row of its own.
    const std::string text = ReadFile(fs::path(FH_SOURCE_DIR) / "README.md");
    // Starts at a line break but does not consume the one after the row, so rows directly below
    // each other all match.
    const std::regex row(R"(\n\| `game/([a-z/]+)` \|)");
    std::vector<std::string> listed;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), row);
         it != std::sregex_iterator(); ++it)
        listed.push_back((*it)[1].str());
    // Fails on a missing, extra or misplaced row alike.
    EXPECT_EQ(listed, order);
}

}  // namespace
}  // namespace game::test
