// The hide-obsolete switch of the script reference's index pages: entries of
// obsolete functions sit in divs of class "obsolete"; the check box hides or
// shows them, and its state is kept for the next page of the session.
function SetObsoleteShown(shown) {
  var entries = document.getElementsByClassName("obsolete");
  for (var i = 0; i < entries.length; i++) entries[i].style.display = shown ? "" : "none";
}

function InitHideObsoleteCheck() {
  var box = document.getElementById("hideObsoleteCheck");
  var hide = false;
  try {
    hide = window.sessionStorage.getItem("hideObsolete") === "1";
  } catch (e) {
  }
  if (box) box.checked = hide;
  SetObsoleteShown(!hide);
}

function OnHideObsoleteCheck(box) {
  try {
    window.sessionStorage.setItem("hideObsolete", box.checked ? "1" : "0");
  } catch (e) {
  }
  SetObsoleteShown(!box.checked);
}
