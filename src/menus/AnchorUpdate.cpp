#include "menus/AnchorUpdate.h"
