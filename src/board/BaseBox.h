#pragma once
// One piece in a board cell. The encoding (type, kind, special, level) is what
// every rule reads:
//   type 1..8 kind 0  a gem of that colour          type 9 kind 0  a jam piece
//   type 9 kind 1     a sugar box                    type 9 kind 2  a popcorn ball
//   type 10 kind 0    a levelled box (level 0..9)    type 10 kind 1 an egg
//   type 10 kind 2    a jelly                        type 10 kind 4 a coin
//   type -1           a special: 1 row beam, 2 column beam, 3 bomb, 4 colour bomb
#include "engine/ClippingNode.h"
#include "engine/Node.h"
#include "engine/Sprite.h"
#include <string>
#include <vector>

class BaseBox : public eng::Node {
public:
    // A piece of kind 0, special 0 and level 1.
    static BaseBox* create(int type, int col, int row);
    // Pieces are never copied from another piece.
    static BaseBox* create(BaseBox* other);
    // A piece of a type drawn by the spawn weights (GameKernel::ProbType).
    static BaseBox* createRandomBox(int col, int row);

    BaseBox(int type, int col, int row) : col(col), row(row), type(type) {}
    bool init() override;

    // 78 x 78 points centred on the piece.
    virtual eng::Rect getBoxRect();
    // Redraws a levelled piece after its level changed.
    virtual void setLevel();
    // The press bounce of a touched piece.
    virtual void click();

    void setSpecial(int special);
    void setType(int type);
    void setSugar(bool unused = true);
    // Plays `fallPath` and empties it; returns the fall's length in seconds.
    float move();
    void jump();
    // The glow flash before the piece is removed.
    void light();
    void dark();
    // Builds the glow clip without flashing it.
    void initClip();
    void guangxiao();
    void guangxiao2();
    void hudiefei();
    void willBomb();
    void daiji();
    // Draws a type 1..8 by the first eight weights only and keeps it.
    int getRandomType();

    int col = 0;
    int row = 0;
    int type = 0;
    int special = 0;
    int level = 1;
    int kind = 0;
    bool sugared = false;
    bool madeByColourCombo = false;
    // The cell steps (dx, dy) of the next fall.
    std::vector<eng::Vec2> fallPath;
    eng::Sprite* sprite = nullptr;
    // The glow overlay in the shape of the image; made by the first light().
    eng::ClippingNode* glowClip = nullptr;
    std::string imageName;

protected:
    // Builds the image of a fresh piece; NutBox and SugarBox have their own.
    virtual void initLook();
    // Shows an image on the sprite and remembers its name.
    void showImage(const std::string& image);
    // The sprite with its foot at `y` below the piece's centre.
    void placeSprite(const eng::Vec2& anchor, const eng::Vec2& pos, float scale);

    bool random_ = false;

private:
    // The looping animation of a special, over the hidden sprite.
    void showSpecialLook();
    // The landing sound of falls, at most one at a time.
    static void playFallSound();
};
