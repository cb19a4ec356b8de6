#pragma once

/// The start-up template: it fixes the order, and the application fills in the steps.
class CKBaseAppDelegate {
public:
    virtual ~CKBaseAppDelegate() = default;

    /// Runs the steps in order; false when the window could not be made.
    bool applicationDidFinishLaunching() {
        noteLaunchSource();
        if (!createWindow())
            return false;
        setUpApplicationView();
        launchApplication();
        return true;
    }

protected:
    /// What opened the application, before anything else looks.
    virtual void noteLaunchSource() {}
    virtual bool createWindow() = 0;
    /// Appearance, audio, observers that must exist before the first screen.
    virtual void setUpApplicationView() {}
    /// Outside services, the foreground routine and the first screen.
    virtual void launchApplication() = 0;
};
