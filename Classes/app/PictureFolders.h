#pragma once

// The picture folders a frame of width x height pixels searches, in order, comma-separated
// ("Assets,Assets/widescreen,widescreen"), as the launch picks them for the Android and desktop
// rows. A page asks before it starts the game, to fetch only the pictures of its display class.
// The text lives until the next call.
extern "C" const char* quillory_picture_folders(int width, int height);
