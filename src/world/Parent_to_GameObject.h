// Hangs this object under another found by name at the start, keeping where it stands in the
// world. With no active object of that name it stays where it is.
#pragma once

#include "platform/engine/Component.h"

#include <string>

class Parent_to_GameObject : public engine::Component
{
public:
    std::string Parent_name;

    void Start() override;
};
