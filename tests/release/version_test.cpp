// The version information of velmora.exe, read with the calls Explorer's
// properties use: the fixed numbers and the US English strings.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// velmora.exe beside this test program.
std::string ProgramPath() {
    char self[MAX_PATH];
    const DWORD n = GetModuleFileNameA(nullptr, self, sizeof self);
    std::string path(self, n);
    return path.substr(0, path.find_last_of("\\/") + 1) + "velmora.exe";
}

class Version : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string path = ProgramPath();
        DWORD handle = 0;
        const DWORD size = GetFileVersionInfoSizeA(path.c_str(), &handle);
        ASSERT_NE(size, 0u) << path << " has no version information";
        block.resize(size);
        ASSERT_TRUE(GetFileVersionInfoA(path.c_str(), 0, size, block.data()));
    }

    std::string Text(const char* name) {
        const std::string key = std::string("\\StringFileInfo\\040904B0\\") + name;
        char* value = nullptr;
        UINT length = 0;
        if (!VerQueryValueA(block.data(), key.c_str(), reinterpret_cast<void**>(&value), &length) || !value)
            return "(missing)";
        return std::string(value);
    }

    std::vector<char> block;
};

TEST_F(Version, FixedNumbersAreTheProjectVersion) {
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&fixed), &length));
    ASSERT_GE(length, sizeof(VS_FIXEDFILEINFO));
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    const DWORD ms = MAKELONG(PROJECT_VERSION_MINOR, PROJECT_VERSION_MAJOR);
    const DWORD ls = MAKELONG(0, PROJECT_VERSION_PATCH);
    EXPECT_EQ(fixed->dwFileVersionMS, ms);
    EXPECT_EQ(fixed->dwFileVersionLS, ls);
    EXPECT_EQ(fixed->dwProductVersionMS, ms);
    EXPECT_EQ(fixed->dwProductVersionLS, ls);
    EXPECT_EQ(fixed->dwFileType, DWORD(VFT_APP));
}

TEST_F(Version, StringsNameTheProductItsMakerAndItsVersion) {
    EXPECT_EQ(Text("ProductName"), "Velmora");
    EXPECT_EQ(Text("CompanyName"), "Tundrel");
    EXPECT_EQ(Text("FileVersion"), PROJECT_VERSION_STRING);
    EXPECT_EQ(Text("ProductVersion"), PROJECT_VERSION_STRING);
    EXPECT_EQ(Text("OriginalFilename"), "velmora.exe");
    EXPECT_NE(Text("FileDescription").find("Velmora"), std::string::npos);
    EXPECT_NE(Text("LegalCopyright").find("Tundrel"), std::string::npos);
}

TEST_F(Version, TranslationIsUsEnglishUnicode) {
    WORD* pair = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", reinterpret_cast<void**>(&pair), &length));
    ASSERT_EQ(length, 4u);
    EXPECT_EQ(pair[0], 0x0409);
    EXPECT_EQ(pair[1], 1200);
}

}  // namespace
