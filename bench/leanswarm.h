#pragma once
// A lean stand-alone loop doing, per moonbug, the same kinds of work as the game's step: flee from
// the player or hop (the same random draws), the capped air step and gravity, two columns of four
// sensor cells tested against a block grid, landing, the animation clock, and the six vertices of
// a sprite. No entities, maps, systems or checks: the yardstick of the game's own step.
#include <SFML/Graphics/Vertex.hpp>
#include <cmath>
#include <cstdint>
#include <vector>

#include "zb/world/noise.h"

namespace bench {

class LeanSwarm {
public:
    static constexpr int GRID = 512;  // blocks on a side; the ground fills the lower half

    LeanSwarm(unsigned count, float spread) : mBugs(count) {
        for (int y = 0; y < GRID / 2; ++y)
            for (int x = 0; x < GRID; ++x) mSolid[cell(x, y)] = (x * 7 + y * 3) % 23 != 0;
        for (unsigned i = 0; i < count; ++i) {
            Bug& b = mBugs[i];
            b.x = GRID / 2 - spread / 2 + spread * static_cast<float>((i * 37) % 1000) / 1000.0f;
            b.y = GRID / 2 + spread * static_cast<float>((i * 61) % 1000) / 1000.0f;
        }
        mVertices.reserve(6 * count);
    }

    void step(double dt, float playerX) {
        mVertices.clear();
        for (Bug& b : mBugs) {
            flee(b, playerX);
            move(b, dt);
            animate(b, dt);
            emit(b);
        }
    }

    const std::vector<sf::Vertex>& vertices() const { return mVertices; }

private:
    struct Bug {
        float x = 0, y = 0, vx = 0, vy = 0;
        bool onGround = false;
        int frame = 0;
        double time = 0;
    };

    static int cell(int x, int y) { return (y & (GRID - 1)) * GRID + (x & (GRID - 1)); }
    bool solidAt(float x, float y) const {
        return mSolid[cell(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)))] != 0;
    }

    static void flee(Bug& b, float playerX) {
        float d = b.x - playerX;
        bool near = std::fabs(d) <= 7.0f && std::fabs(d) >= 1.0f;
        if (b.onGround) {
            b.onGround = false;
            b.vx = near ? static_cast<float>((d < 0 ? -2.0 : 2.0) * zb::randomN(10, 4))
                        : static_cast<float>(zb::random(-10, 10));
            b.vy = near ? static_cast<float>(zb::randomN(20, 4)) : static_cast<float>(zb::random(0, 20));
        } else if (near) {
            b.vx = static_cast<float>((d < 0 ? -2.0 : 2.0) * zb::randomN(10, 4));
            b.vy = static_cast<float>(zb::randomN(10, 4));
        }
    }

    static float capped(float& v, double dt) {
        float step = static_cast<float>(dt * v);
        if (step > 1.0f || step < -1.0f) {
            step = step > 0 ? 1.0f : -1.0f;
            v = static_cast<float>(step / dt);
        }
        return step;
    }

    // Two columns of four sensor cells, the box's sides from its feet up: a side that meets a block
    // stops the move across; a foot that meets one while falling lands.
    void move(Bug& b, double dt) {
        float sx = capped(b.vx, dt), sy = capped(b.vy, dt);
        b.vy = static_cast<float>(b.vy - dt * 100.0);
        float x = b.x + sx, y = b.y + sy;
        for (int row = 0; row < 4; ++row) {
            float h = y + 0.95f * static_cast<float>(row);
            bool left = solidAt(x - 0.45f, h), right = solidAt(x + 0.45f, h);
            if (row == 0 && sy < 0 && (left || right)) {
                y = std::floor(y) + 1.0f;
                b.vy = 0.0f;
                b.vx = 0.0f;
                b.onGround = true;
            } else if ((left && sx < 0) || (right && sx > 0)) {
                x = b.x;
                b.vx = 0.0f;
            }
        }
        b.x = x;
        b.y = y;
    }

    static void animate(Bug& b, double dt) {
        b.time += dt;
        b.frame = static_cast<int>(b.time / 0.1) % 4;
    }

    void emit(const Bug& b) {
        float left = b.x - 0.5f, top = -b.y - 0.5f, u = 16.0f * static_cast<float>(b.frame);
        const sf::Vertex corners[4] = {{{left, top}, {u, 0}},
                                       {{left, top + 1}, {u, 16}},
                                       {{left + 1, top}, {u + 16, 0}},
                                       {{left + 1, top + 1}, {u + 16, 16}}};
        for (int k : {0, 1, 2, 2, 1, 3}) mVertices.push_back(corners[k]);
    }

    std::vector<Bug> mBugs;
    std::vector<std::uint8_t> mSolid = std::vector<std::uint8_t>(GRID * GRID);
    std::vector<sf::Vertex> mVertices;
};

}  // namespace bench
