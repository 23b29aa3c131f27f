#include "LibraryWindowBindings.h"

LibraryWindowBindings::~LibraryWindowBindings() = default;
