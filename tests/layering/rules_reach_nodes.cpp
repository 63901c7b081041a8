// Must not build on the rules' include root: a rule never includes the node tree.
#include "engine/Node.h"
