/*
 * Forwards each reader call to the CKXSLomIOApp given at construction and hands its return code
 * back unchanged. That object is only borrowed through m_app, so it must outlive this wrapper.
 * Receive is the one method that alters what comes back, as it trims both strings to the library's
 * buffer size.
 */
#include "manifest_library.h"

#include "kxs_lom_io_app.h"
#include "kxslomio.h"
#include "text/cp932.h"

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

int LinkedManifestLibrary::Find(std::string_view path) { return m_app->Find(path); }
int LinkedManifestLibrary::Receive(int index, std::string& value, std::string& position) {
    const int result = m_app->Receive(index, &value, &position);
    // One byte less than KXSLI_VALUE_SIZE, since a fixed buffer of that size also holds the
    // terminating zero. Both strings are cut whatever result is, so on failure too.
    value = CutCp932(value, KXSLI_VALUE_SIZE - 1);
    position = CutCp932(position, KXSLI_VALUE_SIZE - 1);
    return result;
}

}  // namespace kx
