// The game library; its subsystems live in the folders beside this file.
namespace lumora {
int gameLibraryAnchor = 0;
}
