/*
 * Makes a node that stores three numbers and does no more.
 */
#include "meta/Qiqiu.h"

Qiqiu* Qiqiu::create(int a, int b, int c) { return eng::makeRef<Qiqiu>(a, b, c); }
