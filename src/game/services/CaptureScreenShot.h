// Developer tool: while C is held, one numbered screenshot a frame
// (Demo0.jpeg, Demo1.jpeg, ...), numbered from 0 at every start.
#pragma once

#include "engine/Component.h"

namespace brellow {

class CaptureScreenShot final : public engine::Component {
public:
    int i = 0;

protected:
    void Update() override;
};

}  // namespace brellow
