/*
 * Builds the demo site's HTML pages as UTF-8 strings. Every page is Head, a page-specific body and
 * Foot, all joined through Lines, so each line ends in CR LF and all pages share one frame.
 * ListPageHtml writes one list-group link per tip plus a pager to neighbouring pages. It writes a
 * notice instead when no tips are given. The other pages fill the frame with fixed Chinese text
 * and, for a detail page, the tip's fields.
 */
#include "demo-site/demo_pages.h"

#include <initializer_list>
#include <string_view>

namespace zorvane::demo {
namespace {

constexpr std::string_view kCrLf = "\r\n";

// Every fragment, the last one included, is followed by CR LF, so concatenated results never run
// two lines together.
std::string Lines(std::initializer_list<std::string_view> lines) {
    std::string html;
    for (std::string_view line : lines) {
        html.append(line).append(kCrLf);
    }
    return html;
}

std::string Head(std::string_view title) {
    return Lines({"<!DOCTYPE html>", "<html lang=\"zh-CN\">", "<head>", "<meta charset=\"utf-8\">",
                  "<title>" + std::string(title) + "</title>",
                  "<link rel=\"stylesheet\" href=\"/css/site.css\">", "</head>", "<body>",
                  "<div class=\"container\">"});
}

std::string Foot() {
    return Lines({"<footer class=\"text-muted\">本站为演示站点，线报内容均为示例。</footer>",
                  "</div>", "</body>", "</html>"});
}

// The line has no CR LF of its own; ListPageHtml adds it. Tips at index 0, 3, 6 and so on get a
// label after the closing </a>, so some lines carry markup past the link.
std::string EntryLine(const Tip& tip, size_t index) {
    std::string line = "<a href=\"/rpt/" + std::to_string(tip.id) +
                       "\" class=\"list-group-item\"><span class=\"badge pull-right\">" +
                       tip.stamp + "</span>" + tip.text + "</a>";
    if (index % 3 == 0) {
        line += "<span class=\"label label-danger\">热</span>";  // markup after the link
    }
    return line;
}

// Page 2 links back to /rptlist rather than /rptlist/1, and page 1 gets no previous link. Page
// kLastListPage and any page past it get no next link, while a page past it still links back.
std::string Pager(int page) {
    std::string pager = "<ul class=\"pager\">";
    if (page > 1) {
        pager += "<li><a href=\"" +
                 (page == 2 ? std::string("/rptlist") : "/rptlist/" + std::to_string(page - 1)) +
                 "\">上一页</a></li>";
    }
    if (page < kLastListPage) {
        pager += "<li><a href=\"/rptlist/" + std::to_string(page + 1) + "\">下一页</a></li>";
    }
    return pager + "</ul>";
}

}  // namespace

// page sets only the title and the pager; the entries come from tips alone, so an empty vector
// gives the notice under any page number.
std::string ListPageHtml(int page, const std::vector<Tip>& tips) {
    std::string html = Head("实时线报 - 第" + std::to_string(page) + "页");
    html += Lines({"<h3>实时线报</h3>", "<div class=\"list-group\">"});
    for (size_t i = 0; i < tips.size(); ++i) {
        html += EntryLine(tips[i], i);
        html += kCrLf;
    }
    if (tips.empty()) {
        html += Lines({"<p class=\"text-muted\">没有更多线报了。</p>"});
    }
    // The pager follows the list even when the page has no tips.
    html += Lines({"</div>", Pager(page)});
    return html + Foot();
}

// tip.text fills the title, the heading and the content paragraph; postedAt and id go into the
// meta line.
std::string DetailPageHtml(const Tip& tip) {
    std::string html = Head(tip.text + " - 线报详情");
    html +=
        Lines({"<div class=\"row\">", "<div class=\"col-md-6\">",
               "<div class=\"alert alert-info\" role=\"alert\">", "<h4>" + tip.text + "</h4>",
               "<p>发布时间：" + tip.postedAt + "　线报编号：" + std::to_string(tip.id) + "</p>",
               "<p>活动内容：" + tip.text + "。数量有限，先到先得，以活动页面实际为准。</p>",
               "<p>参与方式：打开对应的应用或网页，登录账号后进入活动页面领取或下单即可。"
               "部分活动需要先领券再购买，请留意页面提示。</p>",
               "<p>温馨提示：优惠随时可能结束，请理性消费，谨防虚假链接。</p>", "</div>", "</div>",
               " <div class=\"col-md-6 artleft\">", "<h4>相关推荐</h4>",
               "<p><a href=\"/rptlist\">返回线报列表</a></p>", "</div>", "</div>"});
    return html + Foot();
}

std::string MissingTipHtml() {
    return Head("线报不存在") +
           Lines({"<div class=\"row\">", "<div class=\"col-md-6\">",
                  "<p>该线报不存在或已被删除。</p>", "<p><a href=\"/rptlist\">返回线报列表</a></p>",
                  "</div>", "</div>"}) +
           Foot();
}

// The version goes into the first 【】 pair, ahead of a second pair holding fixed update text.
std::string NotePageHtml(const std::string& version) {
    return Head("软件更新说明") +
           Lines({"<h3>软件更新说明</h3>", "<p>最新版本【" + version + "】</p>",
                  "<p>更新内容【修复了列表偶尔加载缓慢的问题】</p>"}) +
           Foot();
}

std::string HomePageHtml() {
    return Head("线报演示站") +
           Lines({"<h3>线报演示站</h3>", "<p>本地演示用的线报网站。</p>", "<ul>",
                  "<li><a href=\"/rptlist\">实时线报</a></li>",
                  "<li><a href=\"/note\">软件更新说明</a></li>", "</ul>"}) +
           Foot();
}

std::string NotFoundHtml() {
    return Head("页面不存在") + Lines({"<p>页面不存在。</p>"}) + Foot();
}

}  // namespace zorvane::demo
