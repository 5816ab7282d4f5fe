// The libsecret schema under which the programs keep their passwords.
#pragma once

#include <libsecret/secret.h>

namespace kx {

/// Name of the schema; its attributes are "program", "section" and "entry" (UTF-8).
inline constexpr const char* kPasswordSchemaName = "jp.tavrin.KexomindAuthor.Password";

/// The schema itself. Items are matched on its name as well as on the three attributes.
inline const SecretSchema* PasswordSchema() {
    static const SecretSchema schema = [] {
        SecretSchema s{};
        s.name = kPasswordSchemaName;
        s.flags = SECRET_SCHEMA_NONE;
        s.attributes[0] = {"program", SECRET_SCHEMA_ATTRIBUTE_STRING};
        s.attributes[1] = {"section", SECRET_SCHEMA_ATTRIBUTE_STRING};
        s.attributes[2] = {"entry", SECRET_SCHEMA_ATTRIBUTE_STRING};
        return s;
    }();
    return &schema;
}

}  // namespace kx
