#include "screens/gallery.h"

// The gallery comes with the front-end screens.
void load_gallery(GalleryState&) {}
void update_gallery(GalleryState&) {}
void draw_gallery(const GalleryState&) {}
