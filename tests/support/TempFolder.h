// A fresh temporary folder for one test, removed afterwards; optionally the working directory while it lives.
#pragma once

#include <filesystem>
#include <string_view>

namespace Orv::Test
{
class TempFolder
{
public:
    // With aEnter the working directory moves into the folder and is restored on destruction.
    explicit TempFolder(bool aEnter = false);
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& GetPath() const { return myPath; }

    // Writes a file below the folder (creating its parent folders) and returns its full path.
    std::filesystem::path Write(const std::filesystem::path& aRelative, std::string_view aContents) const;
    std::filesystem::path MakeFolder(const std::filesystem::path& aRelative) const;

private:
    std::filesystem::path myPath;
    std::filesystem::path myPreviousWorkingDirectory;
    bool myEntered = false;
};
} // namespace Orv::Test
