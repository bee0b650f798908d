-- Corvane Solo database: the fixed tables, their defaults and the shipped rows.
--
-- Conventions
--   * Counter keys are INTEGER PRIMARY KEY AUTOINCREMENT: a deleted row's
--     number is never handed out again.
--   * Every text column compares without regard to case (= , LIKE, ORDER BY,
--     GROUP BY), as the program's queries expect.
--   * Yes/No columns are declared YESNO and hold 1 (Yes) or 0 (No).
--   * Date/time columns are declared DATETIME and hold 'YYYY-MM-DD HH:MM:SS'.
--   * Long binary columns come last in their table, so that reading the small
--     columns of a row never walks a stored file.
--   * 64 KB pages: stored files read and write several times faster.

PRAGMA page_size = 65536;
PRAGMA journal_mode = DELETE;

CREATE TABLE Security (
  SecurityId        INTEGER PRIMARY KEY AUTOINCREMENT,
  UserName          TEXT COLLATE NOCASE,
  UserPassword      TEXT,                 -- a salted slow hash, never the password
  UserFirstName     TEXT COLLATE NOCASE,
  UserMiddleName    TEXT COLLATE NOCASE,
  UserLastName      TEXT COLLATE NOCASE,
  UserEMailAddress  TEXT COLLATE NOCASE,
  UserLevel         INTEGER DEFAULT 0
);
CREATE INDEX SecurityUserName ON Security (UserName);
CREATE INDEX SecurityUserLastName ON Security (UserLastName);

CREATE TABLE NodeInformation (
  NodeName    TEXT COLLATE NOCASE,
  NodeActive  INTEGER DEFAULT 1
);

CREATE TABLE MemberType (
  MemberTypeId  INTEGER PRIMARY KEY AUTOINCREMENT,
  MemberType    TEXT COLLATE NOCASE
);

CREATE TABLE MemberInformation (
  MemberId      INTEGER PRIMARY KEY AUTOINCREMENT,
  FirstName     TEXT COLLATE NOCASE,
  MiddleName    TEXT COLLATE NOCASE,
  LastName      TEXT COLLATE NOCASE,
  AddressOne    TEXT COLLATE NOCASE,
  AddressTwo    TEXT COLLATE NOCASE,
  City          TEXT COLLATE NOCASE,
  State         TEXT COLLATE NOCASE,
  Zip           TEXT COLLATE NOCASE,
  HomePhone     TEXT COLLATE NOCASE,
  CellPhone     TEXT COLLATE NOCASE,
  EMailAddress  TEXT COLLATE NOCASE,
  MemberTypeId  INTEGER,
  Active        YESNO NOT NULL DEFAULT 1
);
-- Answers the explorer's per-letter counts from the index alone.
CREATE INDEX MemberInformationLastName ON MemberInformation (LastName, Active);

CREATE TABLE EmployerInformation (
  MemberId      INTEGER,
  Name          TEXT COLLATE NOCASE,
  AddressOne    TEXT COLLATE NOCASE,
  AddressTwo    TEXT COLLATE NOCASE,
  City          TEXT COLLATE NOCASE,
  State         TEXT COLLATE NOCASE,
  Zip           TEXT COLLATE NOCASE,
  PhoneNumber   TEXT COLLATE NOCASE,
  Extension     TEXT COLLATE NOCASE,
  EmailAddress  TEXT COLLATE NOCASE,
  WebAddress    TEXT COLLATE NOCASE
);
CREATE INDEX EmployerInformationMemberId ON EmployerInformation (MemberId);

CREATE TABLE MemberInterest (
  MemberInterestId     INTEGER PRIMARY KEY AUTOINCREMENT,
  MemberId             INTEGER,
  Interest             TEXT COLLATE NOCASE,
  InterestDescription  TEXT COLLATE NOCASE
);
CREATE INDEX MemberInterestMemberId ON MemberInterest (MemberId);

CREATE TABLE Contributions (
  ContributionId      INTEGER PRIMARY KEY AUTOINCREMENT,
  MemberId            INTEGER,
  ContributionAmount  CURRENCY,
  ContributionNotes   TEXT COLLATE NOCASE,
  ContributionDate    DATETIME DEFAULT (datetime('now', 'localtime'))
);
CREATE INDEX ContributionsMemberId ON Contributions (MemberId);

CREATE TABLE EventMemberInfo (
  EventMemberInfoId     INTEGER PRIMARY KEY AUTOINCREMENT,
  MemberId              INTEGER,
  EventName             TEXT COLLATE NOCASE,
  EventActualStartTime  TEXT COLLATE NOCASE,
  EventActualEndTime    TEXT COLLATE NOCASE,
  EventActualDate       TEXT COLLATE NOCASE,
  EventComments         TEXT COLLATE NOCASE
);
CREATE INDEX EventMemberInfoMemberId ON EventMemberInfo (MemberId);

CREATE TABLE MeetingInfo (
  MeetingId              INTEGER PRIMARY KEY AUTOINCREMENT,
  MemberId               INTEGER,
  PersonalInformationId  INTEGER,
  MeetingDate            DATETIME,
  MeetingType            TEXT COLLATE NOCASE,
  MeetingCatagory        TEXT COLLATE NOCASE,
  MeetingSubject         TEXT COLLATE NOCASE,
  MeetingNotes           TEXT COLLATE NOCASE,
  MeetingStartTime       DATETIME,
  MeetingEndTime         DATETIME,
  MeetingEnteredDate     DATETIME DEFAULT (datetime('now', 'localtime'))
);
CREATE INDEX MeetingInfoMemberId ON MeetingInfo (MemberId);
CREATE INDEX MeetingInfoPersonalInformationId ON MeetingInfo (PersonalInformationId);

CREATE TABLE Attachments (
  AttachmentsId          INTEGER PRIMARY KEY AUTOINCREMENT,
  AttachmentsName        TEXT COLLATE NOCASE,
  AttachmentVersion      INTEGER,
  AttachmentsDate        DATETIME DEFAULT (datetime('now', 'localtime')),
  MemberId               INTEGER,
  PersonalInformationId  INTEGER,
  AttachmentDescription  TEXT COLLATE NOCASE,
  AttachmentExtension    TEXT COLLATE NOCASE,
  Attachments            BLOB
);
CREATE INDEX AttachmentsName ON Attachments (AttachmentsName, AttachmentVersion);
CREATE INDEX AttachmentsMemberId ON Attachments (MemberId);
CREATE INDEX AttachmentsPersonalInformationId ON Attachments (PersonalInformationId);

CREATE TABLE CategoryInfo (
  CategoryName    TEXT COLLATE NOCASE,
  CategoryActive  YESNO NOT NULL DEFAULT 1
);

CREATE TABLE EventInformation (
  EventIdentification  INTEGER PRIMARY KEY AUTOINCREMENT,
  EventDate            DATETIME DEFAULT (datetime('now', 'localtime', 'start of day')),
  EventName            TEXT COLLATE NOCASE,
  EventDescription     TEXT COLLATE NOCASE,
  EventStartDate       TEXT COLLATE NOCASE,
  EventEndDate         TEXT COLLATE NOCASE,
  EventStartTime       TEXT COLLATE NOCASE,
  EventEndTime         TEXT COLLATE NOCASE,
  EventStartTimeAmPm   TEXT COLLATE NOCASE,
  EventEndTimeAmPm     TEXT COLLATE NOCASE,
  Active               YESNO NOT NULL DEFAULT 1
);
CREATE INDEX EventInformationEventName ON EventInformation (EventName, Active);

-- The client record is also the table of the layout tab "Personal Information".
CREATE TABLE "Personal Information" (
  PersonalInformationId    INTEGER PRIMARY KEY AUTOINCREMENT,
  Active                   INTEGER DEFAULT 1,
  PersonalInformationDate  DATETIME DEFAULT (datetime('now', 'localtime', 'start of day')),
  "First Name"             TEXT COLLATE NOCASE,
  "Middle Name"            TEXT COLLATE NOCASE,
  "Last Name"              TEXT COLLATE NOCASE
);

CREATE TABLE TabInfo (
  TabId           INTEGER PRIMARY KEY AUTOINCREMENT,
  TabNam          TEXT COLLATE NOCASE,
  TabDescription  TEXT COLLATE NOCASE,
  TabEdit         INTEGER DEFAULT 1
);

CREATE TABLE FieldInfo (
  TabId              INTEGER,
  FieldName          TEXT COLLATE NOCASE,
  FieldDescription   TEXT COLLATE NOCASE,
  FieldDisplayOrder  INTEGER,
  fieldLeft          TEXT COLLATE NOCASE,
  fieldTop           TEXT COLLATE NOCASE,
  labelLeft          TEXT COLLATE NOCASE,
  labelTop           TEXT COLLATE NOCASE,
  fieldWidth         TEXT COLLATE NOCASE,
  FieldEdit          INTEGER DEFAULT 1
);

CREATE TABLE ObjectTbl (
  ObjectIndex        INTEGER,
  ObjectParentIndex  INTEGER,
  ObjectType         TEXT COLLATE NOCASE,
  ObjectText         TEXT COLLATE NOCASE
);

CREATE TABLE Resources (
  DocumentId       INTEGER PRIMARY KEY AUTOINCREMENT,
  ObjectIndex      INTEGER,
  DocumentName     TEXT COLLATE NOCASE,
  DocuemntVersion  INTEGER,
  DocumentDate     DATETIME DEFAULT (datetime('now', 'localtime', 'start of day')),
  Document         BLOB
);
CREATE INDEX ResourcesObjectIndex ON Resources (ObjectIndex, DocumentName);

CREATE TABLE ReferenceInfo (
  DocumentId             INTEGER,
  PersonalInformationId  INTEGER
);
CREATE INDEX ReferenceInfoPersonalInformationId ON ReferenceInfo (PersonalInformationId);

-- Shipped rows ---------------------------------------------------------------

INSERT INTO NodeInformation (NodeName, NodeActive) VALUES
  ('A', 1), ('B', 1), ('C', 1), ('D', 1), ('E', 1), ('F', 1), ('G', 1),
  ('H', 1), ('I', 1), ('J', 1), ('K', 1), ('L', 1), ('M', 1), ('N', 1),
  ('O', 1), ('P', 1), ('Q', 1), ('R', 1), ('S', 1), ('T', 1), ('U', 1),
  ('V', 1), ('W', 1), ('X', 1), ('Y', 1), ('Z', 1);

INSERT INTO MemberType (MemberType) VALUES
  ('Regular'), ('Associate'), ('Life'), ('Honorary'), ('Student');

INSERT INTO CategoryInfo (CategoryName, CategoryActive) VALUES
  ('General', 1), ('Membership', 1), ('Contribution', 1), ('Event', 1),
  ('Complaint', 1), ('Follow-up', 1);

INSERT INTO TabInfo (TabNam, TabDescription, TabEdit) VALUES
  ('Personal Information', 'The client''s name', 1);

INSERT INTO FieldInfo (TabId, FieldName, FieldDescription, FieldDisplayOrder,
                       fieldLeft, fieldTop, labelLeft, labelTop, fieldWidth, FieldEdit) VALUES
  (1, 'First Name',  'First name',  1, '3240', '295',  '240', '295',  '2895', 1),
  (1, 'Middle Name', 'Middle name', 2, '3240', '710',  '240', '710',  '2895', 1),
  (1, 'Last Name',   'Last name',   3, '3240', '1125', '240', '1125', '2895', 1);
