#include "net/sharepage.h"

#include <QCoreApplication>
#include <QCryptographicHash>

namespace {

constexpr char Style[] = R"(body{margin:0;font-family:sans-serif;background:#fff;color:#111}
header{position:sticky;top:0;z-index:1;display:flex;flex-wrap:wrap;gap:.3em 1.2em;align-items:baseline;
padding:.4em .8em;background:#f4f4f4;border-bottom:1px solid #ccc}
h1{font-size:1.2em;margin:0}
nav a{margin-right:1em}
#state{color:#b00020}
section{padding:.4em .8em}
h2{font-size:1.1em;margin:.6em 0}
.view{overflow:auto;-webkit-overflow-scrolling:touch;max-width:100%}
.drawing svg{display:block;width:100%;height:auto}
table{border-collapse:collapse}
th,td{border:1px solid #ccc;padding:.25em .6em;text-align:left;white-space:nowrap}
tbody tr:nth-child(even){background:#f6f6f6}
@media (min-width:1600px){body{font-size:1.5em}})";

constexpr char Script[] = R"((function () {
  'use strict';
  var shown = Number(document.body.getAttribute('data-version'));
  var state = document.getElementById('state');
  var code = new URLSearchParams(location.search).get('code');
  var views = {bracket: 'bracket', orders: 'orderView', results: 'resultView'};
  var decoder = new TextDecoder();
  function update(message) {
    if (message.version <= shown)
      return;
    shown = message.version;
    var x = window.scrollX, y = window.scrollY;
    Object.keys(views).forEach(function (key) {
      var view = document.getElementById(views[key]);
      var left = view.scrollLeft, top = view.scrollTop;
      view.innerHTML = message[key];
      view.scrollLeft = left;
      view.scrollTop = top;
    });
    document.getElementById('title').textContent = message.title;
    document.title = message.pageTitle;
    document.body.setAttribute('data-version', String(shown));
    window.scrollTo(x, y);
  }
  function connect() {
    var url = (location.protocol === 'https:' ? 'wss://' : 'ws://') + location.host
      + document.body.getAttribute('data-live');
    if (code !== null)
      url += '?code=' + encodeURIComponent(code);
    var socket = new WebSocket(url);
    socket.binaryType = 'arraybuffer';
    socket.onopen = function () { state.textContent = ''; };
    socket.onmessage = function (event) {
      update(JSON.parse(typeof event.data === 'string' ? event.data : decoder.decode(event.data)));
    };
    socket.onclose = function () {
      state.textContent = document.body.getAttribute('data-offline');
      setTimeout(connect, 3000);
    };
  }
  connect();
})();)";

QString ShownTitle(const QString &title)
{
    return title.isEmpty() ? QStringLiteral("Lumora") : title;
}

QString PageTitle(const QString &title)
{
    return title.isEmpty() ? QStringLiteral("Lumora") : title + QStringLiteral(" - Lumora");
}

} // namespace

namespace SharePage {

QByteArray Html(const QString &title, const QJsonObject &words)
{
    const QString brackets = words.value(QLatin1String("brackets")).toString().toHtmlEscaped();
    const QString orders = words.value(QLatin1String("orders")).toString().toHtmlEscaped();
    const QString results = words.value(QLatin1String("results")).toString().toHtmlEscaped();
    QString html;
    html += QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">\n"
                           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
                           "<meta name=\"referrer\" content=\"no-referrer\">\n<title>")
            + PageTitle(title).toHtmlEscaped() + QStringLiteral("</title>\n<style>") + QLatin1String(Style)
            + QStringLiteral("</style></head>\n<body data-live=\"%1\" data-offline=\"").arg(QLatin1String(LivePath))
            + words.value(QLatin1String("offline")).toString().toHtmlEscaped()
            + QStringLiteral("\">\n<header><h1 id=\"title\">") + ShownTitle(title).toHtmlEscaped()
            + QStringLiteral("</h1><nav><a href=\"#brackets\">") + brackets
            + QStringLiteral("</a><a href=\"#orders\">") + orders + QStringLiteral("</a><a href=\"#results\">")
            + results + QStringLiteral("</a></nav><span id=\"state\"></span></header>\n")
            + QStringLiteral("<section id=\"brackets\"><h2>") + brackets
            + QStringLiteral("</h2><div class=\"view\" id=\"bracket\"></div></section>\n"
                             "<section id=\"orders\"><h2>") + orders
            + QStringLiteral("</h2><div class=\"view\" id=\"orderView\"></div></section>\n"
                             "<section id=\"results\"><h2>") + results
            + QStringLiteral("</h2><div class=\"view\" id=\"resultView\"></div></section>\n<script>")
            + QLatin1String(Script) + QStringLiteral("</script>\n</body></html>\n");
    return html.toUtf8();
}

QJsonObject Words()
{
    return {
        {QStringLiteral("brackets"), QCoreApplication::translate("MainWindow", "Brackets")},
        {QStringLiteral("orders"), QCoreApplication::translate("MainWindow", "Orders")},
        {QStringLiteral("results"), QCoreApplication::translate("MainWindow", "Results")},
        {QStringLiteral("offline"), QCoreApplication::translate("SharePage", "Connection lost: trying again...")},
    };
}

QByteArray SecurityPolicy()
{
    static const QByteArray policy =
        "default-src 'none'; style-src 'unsafe-inline'; img-src data:; connect-src 'self'; base-uri 'none'; "
        "form-action 'none'; frame-ancestors 'none'; script-src 'sha256-"
        + QCryptographicHash::hash(QByteArray(Script), QCryptographicHash::Sha256).toBase64() + "'";
    return policy;
}

} // namespace SharePage
