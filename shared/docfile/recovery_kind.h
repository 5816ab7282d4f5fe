// What the bytes a save keeps as a recovery copy are: a material, or a parts file.
#pragma once

namespace kx {

/// What a recovery copy holds, and so what the next start offers it as: a material (opened,
/// changed, to be saved over the author's file), or the bytes of a parts file whose export into
/// another account's file in place was cut off (written back into that file).
enum class RecoveryKind { Material, PartsFile };

}  // namespace kx
