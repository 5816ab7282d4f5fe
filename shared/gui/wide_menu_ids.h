// The toolkit's menus with the programs' fixed command ids.
#pragma once

namespace kx {

/// Lets menus take the program's command ids of 0x8000 and above (57600 ...). wx checks menu
/// ids against the 16-bit limit of Windows menus and asserts on larger ones; GTK menus take any
/// int. Every other failed check goes on to the handler that was there before. A second call
/// does nothing.
void AcceptWideMenuIds();

}  // namespace kx
