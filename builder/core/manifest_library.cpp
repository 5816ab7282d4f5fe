#include "manifest_library.h"

#include "kxs_lom_io_app.h"

namespace kx {

int LinkedManifestLibrary::Load(std::string_view path, int kind) { return m_app->Load(path, kind); }
int LinkedManifestLibrary::Remove(int kind) { return m_app->Remove(kind); }
int LinkedManifestLibrary::GetLastError() { return m_app->m_nLastError; }
std::string LinkedManifestLibrary::GetErrorReport() { return m_app->m_strErrorReport; }
int LinkedManifestLibrary::GetAllItem(std::string_view rootName, void* window, unsigned message) {
    return m_app->GetAllItem(rootName, window, message);
}
int LinkedManifestLibrary::GetResources(std::string_view elementName, void* window, unsigned message) {
    return m_app->GetResources(elementName, window, message);
}
int LinkedManifestLibrary::FindCloneInfo(std::uintptr_t handle, void* window, unsigned message) {
    return m_app->FindCloneInfo(handle, window, message);
}
int LinkedManifestLibrary::GetResource(std::string_view elementName, std::string_view attributeName,
                                       std::string_view attributeValue, void* window, unsigned message) {
    return m_app->GetResource(elementName, attributeName, attributeValue, window, message);
}

}  // namespace kx
