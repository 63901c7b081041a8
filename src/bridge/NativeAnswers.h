#pragma once

// What the game does with each answer of the Java half: the receivers of the
// exported native callbacks (VideoCallBack, HasCallBack, AdCallBack,
// GetDateCallBack and the social plugin's nativeCallback). The application
// installs them once at start; they act at once, on the engine's thread.
class NativeAnswers {
public:
    static void install();
    static void uninstall();
};
