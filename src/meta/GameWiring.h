#pragma once

// Hands core the screens it may open but cannot name (core never includes the
// screens above it): the front end calls install() once, before the game starts.
class GameWiring {
public:
    static void install();
};
