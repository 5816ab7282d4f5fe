// The LOM and manifest reader as the package builder's document reaches it: through the
// exports of libKXSLomIO.so in the program, or through the reader's core linked in (the tools
// and tests without windows).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kx {

class CKXSLomIOApp;

/// The reader's calls that the document makes (as the library's exports of the same names).
/// Node messages go to the window given, through the message sender of the implementation.
class ManifestLibrary {
public:
    virtual ~ManifestLibrary() = default;
    virtual int Load(std::string_view path, int kind) = 0;
    virtual int Remove(int kind) = 0;
    [[nodiscard]] virtual int GetLastError() = 0;
    /// The report of the last failing call (CP932).
    [[nodiscard]] virtual std::string GetErrorReport() = 0;
    virtual int GetAllItem(std::string_view rootName, void* window, unsigned message) = 0;
    virtual int GetResources(std::string_view elementName, void* window, unsigned message) = 0;
    virtual int FindCloneInfo(std::uintptr_t handle, void* window, unsigned message) = 0;
    /// One clone series per element of that name having that attribute value.
    virtual int GetResource(std::string_view elementName, std::string_view attributeName,
                            std::string_view attributeValue, void* window, unsigned message) = 0;
    /// LOM reader: finds the elements at a path; the number of hits held, -1 on failure.
    virtual int Find(std::string_view path) = 0;
    /// LOM reader: hit index's text and position string, each as the library's buffers of
    /// KXSLI_VALUE_SIZE bytes hold them; -1 empties the hits.
    virtual int Receive(int index, std::string& value, std::string& position) = 0;
};

/// The reader's core linked into the caller.
class LinkedManifestLibrary final : public ManifestLibrary {
public:
    explicit LinkedManifestLibrary(CKXSLomIOApp& app) : m_app(&app) {}
    int Load(std::string_view path, int kind) override;
    int Remove(int kind) override;
    int GetLastError() override;
    std::string GetErrorReport() override;
    int GetAllItem(std::string_view rootName, void* window, unsigned message) override;
    int GetResources(std::string_view elementName, void* window, unsigned message) override;
    int FindCloneInfo(std::uintptr_t handle, void* window, unsigned message) override;
    int GetResource(std::string_view elementName, std::string_view attributeName, std::string_view attributeValue,
                    void* window, unsigned message) override;

    int Find(std::string_view path) override;
    int Receive(int index, std::string& value, std::string& position) override;

private:
    CKXSLomIOApp* m_app;
};

}  // namespace kx
