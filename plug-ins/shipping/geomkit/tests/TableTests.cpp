#include "GeomkitTestHost.h"
