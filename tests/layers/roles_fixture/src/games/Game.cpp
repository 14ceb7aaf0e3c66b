#include "bar/Scene.h"
#include "term/Output.h"
#include "bar/Dialogue.h"
