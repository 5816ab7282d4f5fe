// The LOM and manifest reader of the program: the exports of libKXSLomIO.so, with its node
// messages delivered to the builder's windows.
#pragma once

#include "manifest_library.h"

namespace kx::sb {

/// Calls libKXSLomIO.so and installs the message sender that hands each node message to the
/// window it names (a PrivateMessageTarget), synchronously, nested inside the call.
class SharedManifestLibrary final : public ManifestLibrary {
public:
    SharedManifestLibrary();
    ~SharedManifestLibrary() override;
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
};

}  // namespace kx::sb
