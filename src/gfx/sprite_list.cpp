// Placeholder until the sprite list lands.
#include "gfx/sprite_list.h"

CSpriteList::CSpriteList() : images(nullptr), slots{} {}
void CSpriteList::RemoveAll() {}
