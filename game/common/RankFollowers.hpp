// What the officer tells when his rank rises. Each is a component of another subsystem that reads the
// officer back (gang waves, traffic, the tutorial), so the officer knows it only by its role; each
// keeps its own name for the call and re-tests the saved rank itself.
#pragma once

namespace game {

// The gang selector (gangselect): shows the gang spots from rank 5 on.
class GangSelector {
public:
    virtual ~GangSelector() = default;
    virtual void checkgangs() = 0;
};

// The chase-car selector (carcheck): releases the first chase car from rank 5 on.
class TrafficSelector {
public:
    virtual ~TrafficSelector() = default;
    virtual void checkcars() = 0;
};

// The tutorial prompts on the main camera (tut): the prompt for the new rank; and, before another
// component fires a prompt trigger of its own on the camera's controller, the controller switched on.
class TutorialPrompts {
public:
    virtual ~TutorialPrompts() = default;
    virtual void checktut() = 0;
    virtual void activeanimator() = 0;
};

// The officer's own guide-arrow steps (arrowtut): points the arrow at the next goal.
class GuideArrowSteps {
public:
    virtual ~GuideArrowSteps() = default;
    virtual void checktarget() = 0;
};

}  // namespace game
