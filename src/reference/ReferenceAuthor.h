#pragma once

#include "ReferencePerson.h"

// The owner of a design as loaded with its detail.
struct ReferenceAuthor
{
    ReferencePerson person;
};
