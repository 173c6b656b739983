#pragma once
// A fresh folder per test case for the scripts and pictures it writes; removed afterwards.
#include <SFML/Graphics/Image.hpp>
#include <boost/filesystem.hpp>
#include <fstream>
#include <string>

namespace zbtest {

class TempRoot {
public:
    TempRoot()
        : mDir(boost::filesystem::temp_directory_path() /
               boost::filesystem::unique_path("zb-%%%%-%%%%-%%%%")) {
        boost::filesystem::create_directories(mDir);
    }
    ~TempRoot() {
        boost::system::error_code ignored;
        boost::filesystem::remove_all(mDir, ignored);
    }
    TempRoot(const TempRoot&) = delete;
    TempRoot& operator=(const TempRoot&) = delete;

    const boost::filesystem::path& dir() const { return mDir; }
    boost::filesystem::path operator/(const std::string& relative) const { return mDir / relative; }

    // Writes `text` to dir/relative, creating folders on the way.
    void write(const std::string& relative, const std::string& text) const {
        boost::filesystem::path file = mDir / relative;
        boost::filesystem::create_directories(file.parent_path());
        std::ofstream(file.string(), std::ios::binary) << text;
    }

    // A PNG of one colour; returns the image written.
    sf::Image png(const std::string& relative, unsigned width, unsigned height, sf::Color colour) const {
        sf::Image image;
        image.create(width, height, colour);
        png(relative, image);
        return image;
    }
    void png(const std::string& relative, const sf::Image& image) const {
        boost::filesystem::path file = mDir / relative;
        boost::filesystem::create_directories(file.parent_path());
        image.saveToFile(file.string());
    }

private:
    boost::filesystem::path mDir;
};

}  // namespace zbtest
