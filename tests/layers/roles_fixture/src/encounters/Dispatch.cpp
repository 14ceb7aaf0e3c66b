#include "bar/Scene.h"
