// Forward declarations of the string types, for headers (such as the routine
// and interface tables) that only pass them by reference.
#pragma once

class TXString;
class TXStringArray;
