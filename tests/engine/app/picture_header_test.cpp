// A picture's size from the head of its file: what the index is written from and what a picture
// the index does not cover is sized by.

#include "engine/app/picture_header.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using engine::PictureHeader;
using engine::Vec2;

TEST(PictureHeader, APngGivesTheSizeInItsHeader) {
    std::string head("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x02\0\0\0\x01\x10", 24);
    EXPECT_EQ(PictureHeader::png(head), (Vec2{512, 272}));
    EXPECT_EQ(PictureHeader::png(head.substr(0, 23)), std::nullopt) << "cut short";
    head[1] = 'J';
    EXPECT_EQ(PictureHeader::png(head), std::nullopt) << "not a PNG";
}

TEST(PictureHeader, AnSvgGivesItsWidthAndHeightElseItsViewBox) {
    const std::vector<std::pair<std::string, std::optional<Vec2>>> cases{
        {R"(<svg xmlns="http://www.w3.org/2000/svg" width="96" height="64">)", Vec2{96, 64}},
        {R"(<?xml version="1.0"?><svg width="96px" height="64px">)", Vec2{96, 64}},
        {R"(<svg viewBox="0 0 300 200">)", Vec2{300, 200}},
        {R"(<svg viewBox="0,0,300,200">)", Vec2{300, 200}},
        {R"(<svg stroke-width="4" viewBox="0 0 30 20">)", Vec2{30, 20}},
        {R"(<svg width="50%" height="64" viewBox="0 0 30 20">)", Vec2{30, 20}},
        {R"(<svg width="96">)", std::nullopt},
        {R"(<svg viewBox="0 0 0 20">)", std::nullopt},
        {"<html><body/></html>", std::nullopt},
    };
    for (const auto& [svg, size] : cases) EXPECT_EQ(PictureHeader::svg(svg), size) << svg;
}
