import QtQuick
import QtQuick.Controls.Basic
import Chengyutai.UiKit

// Shows a navigation stack: every change of the stack becomes a transition here, and the stack hears when it ends.
StackView {
    id: view

    required property NavigationStack stack

    function screenFor(controller) {
        return {
            "controller": controller
        };
    }

    function rebuild() {
        view.clear(StackView.Immediate);
        for (const controller of view.stack.controllers)
            view.push(controller.view, view.screenFor(controller), StackView.Immediate);
    }

    objectName: "navigationView"
    focus: true
    Component.onCompleted: {
        rebuild();
        view.stack.mirrored = true;
    }
    Component.onDestruction: {
        if (view.stack)
            view.stack.mirrored = false;
    }
    onBusyChanged: {
        if (!busy)
            view.stack.transitionFinished();
    }

    Connections {
        function onPushed(controller, animated) {
            view.push(controller.view, view.screenFor(controller), animated ? StackView.PushTransition : StackView.Immediate);
        }

        function onPopped(depth, animated) {
            view.pop(view.get(depth - 1, StackView.DontLoad), animated ? StackView.PopTransition : StackView.Immediate);
        }

        function onReset(animated) {
            view.rebuild();
        }

        target: view.stack
    }

    pushEnter: Transition {
        XAnimator {
            from: view.width
            to: 0
            duration: 280
            easing.type: Easing.OutCubic
        }
    }

    pushExit: Transition {
        XAnimator {
            from: 0
            to: -view.width * 0.3
            duration: 280
            easing.type: Easing.OutCubic
        }
    }

    popEnter: Transition {
        XAnimator {
            from: -view.width * 0.3
            to: 0
            duration: 280
            easing.type: Easing.OutCubic
        }
    }

    popExit: Transition {
        XAnimator {
            from: 0
            to: view.width
            duration: 280
            easing.type: Easing.OutCubic
        }
    }
}
