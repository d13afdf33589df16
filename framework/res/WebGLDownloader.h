#pragma once
// Placeholder of a browser download: only logs.
#include <string>

struct WebGLDownloader {
    // Logs "开始下载.." and "开始下载完成.".
    static void StartDownload(const std::string& str);
    // Logs the text.
    static void Alert(const std::string& str);
};
