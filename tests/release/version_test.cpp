// The version information of velmora.exe and of the installer, read with the
// calls Explorer's properties use: the fixed numbers and the US English
// strings; and the version in the program's manifest.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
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

// The installer named by VELMORA_INSTALLER (the release test makes one), or "".
std::string InstallerPath() {
    const char* path = getenv("VELMORA_INSTALLER");
    return path ? path : "";
}

class Version : public ::testing::Test {
protected:
    void SetUp() override { Read(ProgramPath()); }

    void Read(const std::string& path) {
        DWORD handle = 0;
        const DWORD size = GetFileVersionInfoSizeA(path.c_str(), &handle);
        ASSERT_NE(size, 0u) << path << " has no version information";
        block.resize(size);
        ASSERT_TRUE(GetFileVersionInfoA(path.c_str(), 0, size, block.data()));
    }

    // The string in the block's first translation, as Explorer reads it.
    std::string Text(const char* name) {
        WORD* pair = nullptr;
        UINT length = 0;
        if (!VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", reinterpret_cast<void**>(&pair), &length) ||
            length < 4)
            return "(no translation)";
        char key[64];
        snprintf(key, sizeof key, "\\StringFileInfo\\%04x%04x\\%s", pair[0], pair[1], name);
        char* value = nullptr;
        if (!VerQueryValueA(block.data(), key, reinterpret_cast<void**>(&value), &length) || !value) return "(missing)";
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

TEST_F(Version, ManifestNamesTheProjectVersion) {
    HMODULE program = LoadLibraryExA(ProgramPath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(program, nullptr);
    HRSRC found = FindResourceA(program, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24));
    ASSERT_NE(found, nullptr) << "no manifest";
    const char* data = static_cast<const char*>(LockResource(LoadResource(program, found)));
    const std::string manifest(data, SizeofResource(program, found));
    FreeLibrary(program);
    const size_t identity = manifest.find("<assemblyIdentity");
    ASSERT_NE(identity, std::string::npos);
    const size_t version = manifest.find(" version=\"", identity);
    ASSERT_NE(version, std::string::npos);
    const size_t start = version + 10;
    EXPECT_EQ(manifest.substr(start, manifest.find('"', start) - start), PROJECT_VERSION_STRING ".0");
}

TEST_F(Version, InstallerCarriesTheSameVersion) {
    const std::string installer = InstallerPath();
    if (installer.empty()) GTEST_SKIP() << "VELMORA_INSTALLER names no installer";
    Read(installer);
    if (HasFatalFailure()) return;
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&fixed), &length));
    EXPECT_EQ(fixed->dwProductVersionMS, DWORD(MAKELONG(PROJECT_VERSION_MINOR, PROJECT_VERSION_MAJOR)));
    EXPECT_EQ(fixed->dwProductVersionLS, DWORD(MAKELONG(0, PROJECT_VERSION_PATCH)));
    WORD* pair = nullptr;
    ASSERT_TRUE(VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", reinterpret_cast<void**>(&pair), &length));
    EXPECT_EQ(pair[0], 0x0409) << "the strings are not the US English ones";
    EXPECT_EQ(Text("ProductName"), "Velmora");
    EXPECT_EQ(Text("CompanyName"), "Tundrel");
    EXPECT_EQ(Text("ProductVersion"), PROJECT_VERSION_STRING);
    EXPECT_EQ(Text("FileVersion"), PROJECT_VERSION_STRING);
    EXPECT_EQ(Text("OriginalFilename"), "Velmora-" PROJECT_VERSION_STRING "-win64.exe");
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
