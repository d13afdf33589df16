/*
 * Stands in for a downloader with plain log lines; StartDownload ignores its argument.
 */
#include "framework/res/WebGLDownloader.h"

#include "platform/engine/Log.h"

void WebGLDownloader::StartDownload(const std::string&) {
    engine::Log::info("开始下载..");
    engine::Log::info("开始下载完成.");
}

void WebGLDownloader::Alert(const std::string& str) { engine::Log::info(str); }
